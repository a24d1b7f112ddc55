#include "platform/DeletionTarget.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "platform/AnsiText.h"
#include "platform/Handle.h"
#include "platform/PathName.h"
#include "platform/PathShape.h"

namespace
{
    void AddFolder (std::vector<std::string> & folders, wchar_t const * path)
    {
        std::string ansi = ToAnsi (path);
        if (ansi.empty ())
            return;
        std::string canonical = CanonicalPath (ansi.c_str ());
        if (!canonical.empty ())
            folders.push_back (canonical);
    }

    int const SystemCsidls [] =
    {
        CSIDL_WINDOWS, CSIDL_SYSTEM, CSIDL_SYSTEMX86,
        CSIDL_PROGRAM_FILES, CSIDL_PROGRAM_FILESX86,
        CSIDL_COMMON_APPDATA, CSIDL_PROFILE,
        CSIDL_DESKTOPDIRECTORY, CSIDL_COMMON_DESKTOPDIRECTORY,
        CSIDL_PERSONAL, CSIDL_COMMON_DOCUMENTS,
    };

    // Folders without a CSIDL of their own: the profiles root and the shared
    // profile (the all-users profile is ProgramData since Vista). Asked of the
    // shell, a DLL the system always loads from its own folder: the profile
    // calls of userenv.dll would make the loader look beside the program first.
    KNOWNFOLDERID const * const SystemKnownFolders [] =
    {
        &FOLDERID_UserProfiles, &FOLDERID_Public, &FOLDERID_ProgramData,
    };

    struct CoTaskMemoryTraits
    {
        using pointer = wchar_t *;
        static pointer Invalid () noexcept { return nullptr; }
        static void Close (pointer p) noexcept { ::CoTaskMemFree (p); }
    };
    using CoTaskText = Win::Unique<CoTaskMemoryTraits>;

    std::vector<std::string> ReadSystemFolders ()
    {
        std::vector<std::string> folders;
        // The wide forms: the ANSI ones fill buffers of MAX_PATH bytes only.
        for (int csidl : SystemCsidls)
        {
            wchar_t path [MAX_PATH] = {};
            if (::SHGetFolderPathW (nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path) == S_OK)
                AddFolder (folders, path);
        }
        for (KNOWNFOLDERID const * id : SystemKnownFolders)
        {
            // The text is the shell's, even when the call fails.
            CoTaskText known;
            if (::SHGetKnownFolderPath (*id, KF_FLAG_DONT_VERIFY, nullptr, known.Put ()) == S_OK)
                AddFolder (folders, known.Get ());
        }
        wchar_t path [MAX_PATH] = {};
        // A 32-bit process is shown "Program Files (x86)" for both; the 64-bit one is only in the environment.
        if (::GetEnvironmentVariableW (L"ProgramW6432", path, MAX_PATH) - 1u < MAX_PATH - 1u)
            AddFolder (folders, path);
        ::SetLastError (0);
        return folders;
    }
}

std::vector<std::string> const & SystemFolders ()
{
    // A dozen questions to the shell and a canonical path each: asked once. A
    // failure (out of memory) leaves the list unmade, and the next call asks again.
    static std::vector<std::string> const folders = ReadSystemFolders ();
    return folders;
}

bool ResolveDeletionTarget (char const * path, std::string & target) noexcept
{
    try
    {
        target.clear ();
        if (!IsAbsolutePath (path) || HasWildcard (path))
            return false;
        target = CanonicalPath (path);
        if (target.empty () || !IsAbsolutePath (target.c_str ()) || IsBareRoot (target.c_str ())
            || HasWildcard (target.c_str ()))
            return false;
        for (std::string const & folder : SystemFolders ())
        {
            if (IsSameOrAbove (target, folder))
                return false;
        }
        return true;
    }
    catch (...)
    {
        return false;
    }
}
