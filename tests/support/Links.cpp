#include "support/Links.h"

#include <windows.h>

#include <string>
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

        // Runs a shell command on the Unix side (Wine starts Unix programs too).
        // Wine's handle of such a process is signalled before the program has
        // done its work: the command ends by making a mark file, which is waited for.
        void RunUnix (UnixFileName toUnix, std::wstring const & command)
        {
            char temp [MAX_PATH + 1] = "";
            ::GetTempPathA (sizeof (temp), temp);
            std::string const mark = std::string (temp) + "vantrel-tests-unix-" + std::to_string (::GetTickCount ()) +
                                     "-" + std::to_string (::GetCurrentProcessId ()) + ".done";
            std::wstring line = L"/bin/sh -c \"" + command + L"; : > '" + Unix (toUnix, mark) + L"'\"";
            STARTUPINFOW si = {};
            si.cb = sizeof (si);
            PROCESS_INFORMATION pi = {};
            if (!::CreateProcessW (nullptr, &line [0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
                return;
            ::CloseHandle (pi.hThread);
            ::CloseHandle (pi.hProcess);
            for (int i = 0; i < 200 && ::GetFileAttributesA (mark.c_str ()) == INVALID_FILE_ATTRIBUTES; ++i)
                ::Sleep (25);
            ::DeleteFileA (mark.c_str ());
        }

        std::wstring UnixPathOf (UnixFileName toUnix, std::string const & path)
        {
            // The path need not exist (a link yet to be made, or one that points nowhere):
            // its Unix name is made from its folder's.
            std::string::size_type cut = path.find_last_of ('\\');
            return Unix (toUnix, path.substr (0, cut)) + L"/" + Wide (path.substr (cut + 1));
        }

        // For the shell's command: paths of the tests hold no single quote.
        std::wstring Quoted (std::wstring const & text) { return L"'" + text + L"'"; }
    }

    bool IsLink (std::string const & path)
    {
        DWORD attributes = ::GetFileAttributesA (path.c_str ());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    }

    bool MakeFolderLink (std::string const & link, std::string const & target)
    {
        if (UnixFileName toUnix = WineUnixFileName ())
            RunUnix (toUnix, L"ln -s " + Quoted (Unix (toUnix, target)) + L" " + Quoted (UnixPathOf (toUnix, link)));
        else
            ::CreateSymbolicLinkA (link.c_str (), target.c_str (), SYMBOLIC_LINK_FLAG_DIRECTORY);
        return IsLink (link);
    }

    void RemoveLink (std::string const & link)
    {
        if (UnixFileName toUnix = WineUnixFileName ())
            RunUnix (toUnix, L"rm -f " + Quoted (UnixPathOf (toUnix, link)));
        else
            ::RemoveDirectoryA (link.c_str ());
    }

    bool RemoveLinksBelow (std::string const & folder)
    {
        UnixFileName toUnix = WineUnixFileName ();
        if (toUnix == nullptr)
            return false;
        RunUnix (toUnix, L"find " + Quoted (Unix (toUnix, folder)) + L" -type l -delete");
        return true;
    }
}
