#include "platform/ShellFolder.h"

#include <cstring>

#include "errors/Exception.h"

namespace
{
    struct FolderName
    {
        char const * description;
        int csidl;
    };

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

    SpecialFolderLookup g_lookup = nullptr;

    HRESULT LookUp (int csidl, LPITEMIDLIST * idList) noexcept
    {
        if (g_lookup != nullptr)
            return g_lookup (nullptr, csidl, idList);
        return ::SHGetSpecialFolderLocation (nullptr, csidl, idList);
    }

    // The request's source list: the path, its NUL and the NUL that ends the list.
    enum { DeleteBufferSize = MAX_PATH + 2 };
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
    _idList = nullptr;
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
    _idList = nullptr;
}

bool ShellFolder::GetPath (FilePath & path) const noexcept
{
    char buf [MAX_PATH] = {};
    if (_idList == nullptr || !::SHGetPathFromIDListA (_idList, buf))
        return false;
    try
    {
        path.Change (buf);
    }
    catch (...)
    {
        ::SetLastError (0);
        return false;
    }
    return true;
}

bool IsBareRoot (char const * path) noexcept
{
    std::size_t len = std::strlen (path);
    while (len != 0 && FilePath::IsSeparator (path [len - 1]))
        --len;
    if (len == 0)
        return true;                                    // "", "\", "/"
    if (len == 2 && path [1] == ':')
        return true;                                    // "C:", "C:\"
    if (len > 2 && FilePath::IsSeparator (path [0]) && FilePath::IsSeparator (path [1]))
    {
        // "\\server" or "\\server\share": the root of a network share.
        unsigned separators = 0;
        for (std::size_t i = 2; i < len; ++i)
        {
            if (FilePath::IsSeparator (path [i]))
                ++separators;
        }
        return separators <= 1;
    }
    return false;
}

bool ShellDelete (HWND owner, char const * path) noexcept
{
    std::size_t len = std::strlen (path);
    // The shell expands wildcards in the source list: a pattern could reach far beyond one folder.
    if (len > MAX_PATH || IsBareRoot (path) || std::strpbrk (path, "*?") != nullptr)
        return false;
    char from [DeleteBufferSize] = {};
    std::memcpy (from, path, len + 1);

    SHFILEOPSTRUCTA op = {};
    op.hwnd = owner;
    op.wFunc = FO_DELETE;
    op.pFrom = from;
    op.pTo = nullptr;
    op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI;   // no FOF_ALLOWUNDO: not to the Recycle Bin
    op.fAnyOperationsAborted = FALSE;
    op.hNameMappings = nullptr;
    op.lpszProgressTitle = nullptr;
    int result = ::SHFileOperationA (&op);
    bool done = result == 0 && !op.fAnyOperationsAborted;
    ::SetLastError (0);
    return done;
}
