#include "support/Links.h"

#include <windows.h>

#include <vector>

namespace TestKit
{
    namespace
    {
        // Wine's own export; absent on Windows.
        using UnixFileName = char * (CDECL *) (wchar_t const *);

        UnixFileName WineUnixFileName ()
        {
            HMODULE kernel = ::GetModuleHandleA ("kernel32.dll");
            return kernel == nullptr ? nullptr
                                     : reinterpret_cast<UnixFileName> (reinterpret_cast<void (*) ()> (
                                           ::GetProcAddress (kernel, "wine_get_unix_file_name")));
        }

        std::wstring Wide (std::string const & text)
        {
            int len = ::MultiByteToWideChar (CP_ACP, 0, text.c_str (), -1, nullptr, 0);
            std::vector<wchar_t> buf (len > 0 ? len : 1);
            ::MultiByteToWideChar (CP_ACP, 0, text.c_str (), -1, buf.data (), len);
            return buf.data ();
        }

        std::wstring Unix (UnixFileName toUnix, std::string const & path)
        {
            char * name = toUnix (Wide (path).c_str ());
            if (name == nullptr)
                return std::wstring ();
            int len = ::MultiByteToWideChar (CP_UTF8, 0, name, -1, nullptr, 0);
            std::vector<wchar_t> buf (len > 0 ? len : 1);
            ::MultiByteToWideChar (CP_UTF8, 0, name, -1, buf.data (), len);
            ::HeapFree (::GetProcessHeap (), 0, name);
            return buf.data ();
        }

        // Starts a Unix program (Wine starts those too). Wine's handle of such a
        // process is signalled before the program has done its work: callers
        // wait for the result on the disk instead.
        void StartUnix (std::wstring commandLine)
        {
            STARTUPINFOW si = {};
            si.cb = sizeof (si);
            PROCESS_INFORMATION pi = {};
            if (!::CreateProcessW (nullptr, &commandLine [0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
                return;
            ::CloseHandle (pi.hThread);
            ::CloseHandle (pi.hProcess);
        }

        // A link that points nowhere has no attributes: it shows only in its folder's listing.
        bool IsListed (std::string const & path)
        {
            WIN32_FIND_DATAA data;
            HANDLE find = ::FindFirstFileA (path.c_str (), &data);
            if (find == INVALID_HANDLE_VALUE)
                return false;
            ::FindClose (find);
            return true;
        }

        template <class Done>
        bool WaitUntil (Done done)
        {
            for (int i = 0; i < 100 && !done (); ++i)
                ::Sleep (50);
            return done ();
        }

        std::wstring Quoted (std::wstring const & text) { return L"\"" + text + L"\""; }
    }

    bool IsLink (std::string const & path)
    {
        DWORD attributes = ::GetFileAttributesA (path.c_str ());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    }

    bool MakeFolderLink (std::string const & link, std::string const & target)
    {
        if (UnixFileName toUnix = WineUnixFileName ())
        {
            // The link does not exist yet: its Unix name is made from its folder's.
            std::string::size_type cut = link.find_last_of ('\\');
            std::wstring const folder = Unix (toUnix, link.substr (0, cut));
            std::wstring const name = Wide (link.substr (cut + 1));
            StartUnix (L"/bin/ln -s " + Quoted (Unix (toUnix, target)) + L" " + Quoted (folder + L"/" + name));
            WaitUntil ([&link] { return IsLink (link); });
        }
        else
        {
            ::CreateSymbolicLinkA (link.c_str (), target.c_str (), SYMBOLIC_LINK_FLAG_DIRECTORY);
        }
        return IsLink (link);
    }

    void RemoveLink (std::string const & link)
    {
        if (UnixFileName toUnix = WineUnixFileName ())
        {
            if (!IsListed (link))
                return;
            std::string::size_type cut = link.find_last_of ('\\');
            std::wstring const folder = Unix (toUnix, link.substr (0, cut));
            StartUnix (L"/bin/rm -f " + Quoted (folder + L"/" + Wide (link.substr (cut + 1))));
            WaitUntil ([&link] { return !IsListed (link); });
        }
        else
        {
            ::RemoveDirectoryA (link.c_str ());
        }
    }
}
