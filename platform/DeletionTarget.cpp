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

    // One of the system's folders: the shell's text made absolute (a matter of
    // text), and its canonical form, which takes the file system a look at
    // every name on the way (long names), made when a target first needs it.
    struct SystemFolder
    {
        std::string full;
        std::size_t depth;
        std::string canonical;
        bool made;
    };

    void AddFolder (std::vector<SystemFolder> & folders, wchar_t const * path)
    {
        std::string ansi = ToAnsi (path);
        if (ansi.empty ())
            return;
        std::string full = FullPathName (ansi.c_str ());
        if (!full.empty ())
            folders.push_back ({ full, PathDepth (full), std::string (), false });
    }

    std::vector<SystemFolder> AskSystemFolders ()
    {
        std::vector<SystemFolder> folders;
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

    // Holds a slim lock for one scope.
    class ExclusiveLock
    {
    public:
        explicit ExclusiveLock (SRWLOCK & lock) noexcept : _lock (lock) { ::AcquireSRWLockExclusive (&_lock); }
        ~ExclusiveLock () { ::ReleaseSRWLockExclusive (&_lock); }
        ExclusiveLock (ExclusiveLock const &) = delete;
        ExclusiveLock & operator= (ExclusiveLock const &) = delete;

    private:
        SRWLOCK & _lock;
    };

    // The folders are asked of the shell once per process, at the first use.
    // Long names never change how deep a path is, so a target deeper than a
    // folder's absolute text is neither that folder nor above it, whatever
    // the canonical form: only the folders at least as deep as a target need
    // theirs, and each is made once.
    class SystemFolderList
    {
    public:
        SystemFolderList () : _folders (AskSystemFolders ()) {}

        // Whether target (canonical) is one of the folders or above one.
        bool Covers (std::string const & target)
        {
            std::size_t const depth = PathDepth (target);
            ExclusiveLock lock (_lock);
            for (SystemFolder & folder : _folders)
            {
                if (folder.depth >= depth && IsSameOrAbove (target, Canonical (folder)))
                    return true;
            }
            return false;
        }

        std::vector<std::string> All ()
        {
            std::vector<std::string> all;
            ExclusiveLock lock (_lock);
            for (SystemFolder & folder : _folders)
            {
                if (!Canonical (folder).empty ())
                    all.push_back (folder.canonical);
            }
            return all;
        }

    private:
        // Empty when the system cannot tell: such a folder matches nothing.
        static std::string const & Canonical (SystemFolder & folder)
        {
            if (!folder.made)
            {
                folder.canonical = CanonicalPath (folder.full.c_str ());
                folder.made = true;
                ::SetLastError (0);
            }
            return folder.canonical;
        }

        SRWLOCK _lock = SRWLOCK_INIT;
        std::vector<SystemFolder> _folders;
    };

    SystemFolderList & TheSystemFolders ()
    {
        // A failure (out of memory) leaves the list unmade, and the next call asks again.
        static SystemFolderList list;
        return list;
    }
}

std::vector<std::string> SystemFolders ()
{
    return TheSystemFolders ().All ();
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
        return !TheSystemFolders ().Covers (target);
    }
    catch (...)
    {
        return false;
    }
}
