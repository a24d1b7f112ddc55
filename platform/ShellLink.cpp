#include "platform/ShellLink.h"

#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "platform/AnsiText.h"
#include "platform/ShellPtr.h"

namespace
{
    bool ReadRawPath (char const * linkPath, std::string & target)
    {
        // The wide interface throughout: the ANSI one gives the stored path in
        // MAX_PATH bytes, too few for MAX_PATH characters under a UTF-8 code page.
        Win::ComPtr<IShellLinkW> link;
        if (FAILED (::CoCreateInstance (CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                        reinterpret_cast<void **> (link.Put ()))))
            return false;
        Win::ComPtr<IPersistFile> file;
        if (FAILED (link.Get ()->QueryInterface (IID_IPersistFile, reinterpret_cast<void **> (file.Put ()))))
            return false;
        std::vector<wchar_t> const widePath = ToWide (linkPath);
        if (widePath.empty () || FAILED (file.Get ()->Load (widePath.data (), STGM_READ)))
            return false;
        // SLGP_RAWPATH and no Resolve: the stored text, never a search for a moved target.
        WCHAR raw [MAX_PATH] = {};
        if (link.Get ()->GetPath (raw, MAX_PATH, nullptr, SLGP_RAWPATH) != S_OK || raw [0] == L'\0')
            return false;
        WCHAR expanded [MAX_PATH] = {};
        DWORD len = ::ExpandEnvironmentStringsW (raw, expanded, MAX_PATH);
        target = ToAnsi (len != 0 && len <= MAX_PATH ? expanded : raw);
        return !target.empty ();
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
