#include "support/ScratchFolder.h"

#include <windows.h>

#include <stdexcept>
#include <vector>

namespace TestKit
{
    bool PathExists (std::string const & path)
    {
        return ::GetFileAttributesA (path.c_str ()) != INVALID_FILE_ATTRIBUTES;
    }

    bool IsDirectory (std::string const & path)
    {
        DWORD a = ::GetFileAttributesA (path.c_str ());
        return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
    }

    namespace
    {
        // The Linux path of a Windows path (Wine's own export); empty when unknown.
        std::string UnixPath (std::string const & path)
        {
            using Convert = char * (CDECL *) (wchar_t const *);
            HMODULE kernel = ::GetModuleHandleA ("kernel32.dll");
            auto convert = reinterpret_cast<Convert> (
                reinterpret_cast<void (*) ()> (::GetProcAddress (kernel, "wine_get_unix_file_name")));
            std::vector<wchar_t> wide (path.size () + 1, L'\0');
            ::MultiByteToWideChar (CP_ACP, 0, path.c_str (), -1, wide.data (), static_cast<int> (wide.size ()));
            char * unix = convert != nullptr ? convert (wide.data ()) : nullptr;
            std::string result = unix != nullptr ? unix : "";
            if (unix != nullptr)
                ::HeapFree (::GetProcessHeap (), 0, unix);
            return result;
        }

        // Starts a Linux program with its arguments (Wine starts non-Windows
        // programs too, but the handle it gives does not wait for them).
        void RunUnix (char const * program, std::string args)
        {
            std::string line = std::string (program) + " " + args;
            STARTUPINFOA si = {};
            si.cb = sizeof (si);
            PROCESS_INFORMATION pi = {};
            std::string const exe = std::string ("Z:") + program;
            if (!::CreateProcessA (exe.c_str (), &line [0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
                return;
            ::WaitForSingleObject (pi.hProcess, 10000);
            ::CloseHandle (pi.hThread);
            ::CloseHandle (pi.hProcess);
        }
    }

    bool IsLink (std::string const & path)
    {
        DWORD a = ::GetFileAttributesA (path.c_str ());
        return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    }

    bool MakeDirectoryLink (std::string const & link, std::string const & target)
    {
        std::string const unixLink = UnixPath (link);
        std::string const unixTarget = UnixPath (target);
        if (unixLink.empty () || unixTarget.empty ())
            return false;
        RunUnix ("/bin/ln", "-s \"" + unixTarget + "\" \"" + unixLink + "\"");
        for (int i = 0; i < 100 && !IsLink (link); ++i)
            ::Sleep (50);
        return IsLink (link);
    }

    void RemoveLink (std::string const & link)
    {
        std::string const unixLink = UnixPath (link);
        if (unixLink.empty () || !IsLink (link))
            return;
        RunUnix ("/bin/rm", "-f \"" + unixLink + "\"");
        for (int i = 0; i < 100 && IsLink (link); ++i)
            ::Sleep (50);
    }

    void RemoveTree (std::string const & path)
    {
        DWORD attr = ::GetFileAttributesA (path.c_str ());
        if (attr == INVALID_FILE_ATTRIBUTES)
            return;
        ::SetFileAttributesA (path.c_str (), attr & ~FILE_ATTRIBUTE_READONLY);
        if ((attr & FILE_ATTRIBUTE_DIRECTORY) == 0)
        {
            ::DeleteFileA (path.c_str ());
            return;
        }
        WIN32_FIND_DATAA fd;
        HANDLE h = ::FindFirstFileA ((path + "\\*").c_str (), &fd);
        if (h != INVALID_HANDLE_VALUE)
        {
            do
            {
                std::string name = fd.cFileName;
                if (name != "." && name != "..")
                    RemoveTree (path + "\\" + name);
            } while (::FindNextFileA (h, &fd));
            ::FindClose (h);
        }
        ::RemoveDirectoryA (path.c_str ());
    }

    void MakeDirs (std::string const & path)
    {
        std::string::size_type pos = path.find_first_of ("\\/", 3);
        while (pos != std::string::npos)
        {
            ::CreateDirectoryA (path.substr (0, pos).c_str (), nullptr);
            pos = path.find_first_of ("\\/", pos + 1);
        }
        ::CreateDirectoryA (path.c_str (), nullptr);
    }

    void WriteFile (std::string const & path, std::string const & content, bool readOnly)
    {
        MakeDirs (path.substr (0, path.find_last_of ("\\/")));
        if (PathExists (path))
            ::SetFileAttributesA (path.c_str (), FILE_ATTRIBUTE_NORMAL);
        HANDLE h = ::CreateFileA (path.c_str (), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            throw std::runtime_error ("cannot write " + path);
        DWORD put = 0;
        ::WriteFile (h, content.data (), static_cast<DWORD> (content.size ()), &put, nullptr);
        ::CloseHandle (h);
        if (readOnly)
            ::SetFileAttributesA (path.c_str (), FILE_ATTRIBUTE_READONLY);
    }

    std::string ReadFile (std::string const & path)
    {
        HANDLE h = ::CreateFileA (path.c_str (), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return std::string ();
        std::string data (::GetFileSize (h, nullptr), '\0');
        DWORD got = 0;
        if (!data.empty ())
            ::ReadFile (h, &data [0], static_cast<DWORD> (data.size ()), &got, nullptr);
        ::CloseHandle (h);
        data.resize (got);
        return data;
    }

    ScratchFolder::ScratchFolder (char const * name)
    {
        char temp [MAX_PATH + 1];
        DWORD len = ::GetTempPathA (sizeof (temp), temp);
        std::string base (temp, len);
        if (!base.empty () && (base.back () == '\\' || base.back () == '/'))
            base.pop_back ();
        _path = base + "\\vantrel-tests\\" + name;
        RemoveTree (_path);
        MakeDirs (_path);
    }

    ScratchFolder::~ScratchFolder ()
    {
        RemoveTree (_path);
    }
}
