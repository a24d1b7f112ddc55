/*
 * Resolves special shell folders to item-ID lists and file-system paths, and deletes files through
 * the shell without any dialog. The FolderNames table gives message names for folder ids, and
 * LookUp sends every item-ID lookup either to the test seam in g_lookup or to
 * SHGetSpecialFolderLocation. ShellFolder obtains the shell allocator first, because the list it
 * then looks up is freed through that allocator in the destructor. ShellDelete resolves the path
 * with ResolveDeletionTarget, removes links itself and only then hands the rest to
 * SHFileOperationA.
 */
#include "platform/ShellFolder.h"

#include <cstring>
#include <string>
#include <vector>

#include "errors/Exception.h"
#include "platform/AnsiText.h"
#include "platform/DeletionTarget.h"
#include "platform/Link.h"

namespace
{
    struct FolderName
    {
        char const * description;
        int csidl;
    };

    // Searched in order by SpecialFolderDescription; an id that is not in it gives a null name.
    FolderName const FolderNames [] =
    {
        { "Alternate Common Startup folder", CSIDL_COMMON_ALTSTARTUP },
        { "Alternate User Startup folder", CSIDL_ALTSTARTUP },
        { "Application Data folder", CSIDL_APPDATA },
        { "Control Panel virtual folder", CSIDL_CONTROLS },
        { "Cookies folder", CSIDL_COOKIES },
        { "Desktop (namespace root)", CSIDL_DESKTOP },
        { "Desktop folder (All Users profile)", CSIDL_COMMON_DESKTOPDIRECTORY },
        { "Desktop folder", CSIDL_DESKTOPDIRECTORY },
        { "Favorites folder (All Users profile)", CSIDL_COMMON_FAVORITES },
        { "Favorites folder", CSIDL_FAVORITES },
        { "Fonts virtual folder", CSIDL_FONTS },
        { "History folder", CSIDL_HISTORY },
        { "Internet Cache folder", CSIDL_INTERNET_CACHE },
        { "Internet virtual folder", CSIDL_INTERNET },
        { "My Computer virtual folder", CSIDL_DRIVES },
        { "Network Neighborhood root", CSIDL_NETWORK },
        { "Network Neighborhood directory", CSIDL_NETHOOD },
        { "Personal folder", CSIDL_PERSONAL },
        { "Printers virtual folder", CSIDL_PRINTERS },
        { "PrintHood folder", CSIDL_PRINTHOOD },
        { "Programs folder (under Start menu in All Users profile)", CSIDL_COMMON_PROGRAMS },
        { "Programs folder (under Start menu in user profile)", CSIDL_PROGRAMS },
        { "Recent folder", CSIDL_RECENT },
        { "Recycle Bin folder", CSIDL_BITBUCKET },
        { "SendTo folder", CSIDL_SENDTO },
        { "Start menu (All Users profile)", CSIDL_COMMON_STARTMENU },
        { "Start menu (user profile)", CSIDL_STARTMENU },
        { "Startup folder (All Users profile)", CSIDL_COMMON_STARTUP },
        { "Startup folder (user profile)", CSIDL_STARTUP },
        { "Templates folder", CSIDL_TEMPLATES },
    };

    // Null means the system's lookup; it is changed only through SetSpecialFolderLookupForTest,
    // for the whole process.
    SpecialFolderLookup g_lookup = nullptr;

    HRESULT LookUp (int csidl, LPITEMIDLIST * idList) noexcept
    {
        if (g_lookup != nullptr)
            return g_lookup (nullptr, csidl, idList);
        return ::SHGetSpecialFolderLocation (nullptr, csidl, idList);
    }

}

void SetSpecialFolderLookupForTest (SpecialFolderLookup lookup) noexcept
{
    g_lookup = lookup;
}

char const * SpecialFolderDescription (int csidl) noexcept
{
    for (FolderName const & row : FolderNames)
    {
        if (row.csidl == csidl)
            return row.description;
    }
    return nullptr;
}

ShellFolder::ShellFolder (int folderId, int fallbackId)
{
    if (::SHGetMalloc (_malloc.Put ()) == E_FAIL)
        throw Win::Exception ("Couldn't obtain Shell Malloc");
    if (LookUp (folderId, &_idList) == S_OK)
        return;
    // Reset after a failed lookup so that no value left by the call is kept before the next try.
    _idList = nullptr;
    // The id named in the message: with folder CSIDL_COMMON_PROGRAMS and fallback CSIDL_PROGRAMS
    // both failing, it names the user-profile Programs folder.
    int failedId = folderId;
    if (fallbackId != NoFallback)
    {
        if (LookUp (fallbackId, &_idList) == S_OK)
            return;
        _idList = nullptr;
        failedId = fallbackId;
    }
    // The allocator goes with _malloc's destructor as the exception leaves.
    throw Win::Exception ("Couldn't access shell folder", SpecialFolderDescription (failedId));
}

ShellFolder::~ShellFolder ()
{
    // The item-ID list belongs to the shell's allocator, not to the C run time.
    if (_idList != nullptr && _malloc)
        _malloc.Get ()->Free (_idList);
    // Cleared after freeing so the member never holds a released list.
    _idList = nullptr;
}

bool ShellFolder::GetPath (FilePath & path) const noexcept
{
    // The wide form: SHGetPathFromIDListA fills MAX_PATH bytes, too few for
    // MAX_PATH characters under a UTF-8 code page.
    wchar_t buf [MAX_PATH] = {};
    if (_idList == nullptr || !::SHGetPathFromIDListW (_idList, buf))
        return false;
    // ToAnsi may throw; any exception becomes false with path not yet changed, which keeps the
    // function noexcept.
    try
    {
        std::string text = ToAnsi (buf);
        if (text.empty ())
            return false;
        path.Change (text);
    }
    catch (...)
    {
        ::SetLastError (0);
        return false;
    }
    return true;
}

bool ShellDelete (HWND owner, char const * path) noexcept
{
    bool done = false;
    try
    {
        std::string target;
        bool const allowed = ResolveDeletionTarget (path, target);
        // A refused target is never queried: its attributes stay INVALID_FILE_ATTRIBUTES.
        DWORD const attributes = allowed ? ::GetFileAttributesA (target.c_str ()) : INVALID_FILE_ATTRIBUTES;
        if (IsLinkAttributes (attributes))
        {
            // A link is removed as a link and never handed to the shell's delete.
            done = RemoveLink (target.c_str ());
        }
        else if (allowed && ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || RemoveLinksBelow (target.c_str ())))
        {
            // The request's source list: the path, its NUL and the NUL that ends the list.
            // Sized to the path: under a UTF-8 code page MAX_PATH characters take up to three bytes each.
            std::vector<char> from (target.size () + 2, '\0');
            // Copies only the path's bytes; the two trailing zeros come from the vector's initial
            // fill, so "C:\x" fills 4 of its 6 bytes.
            std::memcpy (from.data (), target.c_str (), target.size ());

            SHFILEOPSTRUCTA op = {};
            op.hwnd = owner;
            op.wFunc = FO_DELETE;
            op.pFrom = from.data ();
            op.pTo = nullptr;
            op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI;   // no FOF_ALLOWUNDO: not to the Recycle Bin
            op.fAnyOperationsAborted = FALSE;
            op.hNameMappings = nullptr;
            op.lpszProgressTitle = nullptr;
            int result = ::SHFileOperationA (&op);
            // A zero result with fAnyOperationsAborted set still counts as a failure.
            done = result == 0 && !op.fAnyOperationsAborted;
        }
    }
    catch (...)
    {
        // Any exception, for instance while building the target string, yields false.
        done = false;
    }
    ::SetLastError (0);
    return done;
}
