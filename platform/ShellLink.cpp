#include "platform/ShellLink.h"

#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <vector>

#include "platform/ShellPtr.h"

namespace
{
    bool ReadRawPath (char const * linkPath, std::string & target)
    {
        Win::ComPtr<IShellLinkA> link;
        if (FAILED (::CoCreateInstance (CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                        reinterpret_cast<void **> (link.Put ()))))
            return false;
        Win::ComPtr<IPersistFile> file;
        if (FAILED (link.Get ()->QueryInterface (IID_IPersistFile, reinterpret_cast<void **> (file.Put ()))))
            return false;
        // IPersistFile takes a wide path only.
        int wideLen = ::MultiByteToWideChar (CP_ACP, 0, linkPath, -1, nullptr, 0);
        if (wideLen == 0)
            return false;
        std::vector<WCHAR> widePath (wideLen);
        ::MultiByteToWideChar (CP_ACP, 0, linkPath, -1, widePath.data (), wideLen);
        if (FAILED (file.Get ()->Load (widePath.data (), STGM_READ)))
            return false;
        // SLGP_RAWPATH and no Resolve: the stored text, never a search for a moved target.
        char raw [MAX_PATH] = {};
        if (link.Get ()->GetPath (raw, MAX_PATH, nullptr, SLGP_RAWPATH) != S_OK || raw [0] == '\0')
            return false;
        char expanded [MAX_PATH] = {};
        DWORD len = ::ExpandEnvironmentStringsA (raw, expanded, MAX_PATH);
        target = len != 0 && len <= MAX_PATH ? expanded : raw;
        return true;
    }
}

bool ReadShortcutTarget (char const * linkPath, std::string & target) noexcept
{
    bool read = false;
    try
    {
        read = ReadRawPath (linkPath, target);
    }
    catch (...)
    {
    }
    ::SetLastError (0);
    return read;
}
