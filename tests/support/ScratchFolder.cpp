/*
 * Gives tests a working folder under the user's temporary folder and the raw file helpers they set
 * it up with. ScratchFolder wipes any tree left at its path, creates it, and wipes it again when
 * destroyed. RemoveTree walks the tree with the find calls. It deletes files after clearing their
 * read-only flag and hands reparse points to RemoveLink, so the targets of links are left alone. A
 * second pass after RemoveLinksBelow catches links that point nowhere.
 */
#include "support/ScratchFolder.h"

#include <windows.h>

#include <stdexcept>
#include <vector>

#include "support/Links.h"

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
        void RemoveTreeOnce (std::string const & path)
        {
            // A missing path returns quietly, so removing an absent tree does nothing.
            DWORD attr = ::GetFileAttributesA (path.c_str ());
            if (attr == INVALID_FILE_ATTRIBUTES)
                return;
            // A link goes itself; what it points to is not the scratch folder's.
            if ((attr & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
            {
                RemoveLink (path);
                return;
            }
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
                    if (name == "." || name == "..")
                        continue;
                    // On Windows a link that points nowhere is listed but has no attributes of its own.
                    std::string const child = path + "\\" + name;
                    if (::GetFileAttributesA (child.c_str ()) == INVALID_FILE_ATTRIBUTES)
                        RemoveLink (child);
                    else
                        RemoveTreeOnce (child);
                } while (::FindNextFileA (h, &fd));
                ::FindClose (h);
            }
            ::RemoveDirectoryA (path.c_str ());
        }
    }

    void RemoveTree (std::string const & path)
    {
        RemoveTreeOnce (path);
        // A link whose target went first points nowhere, and under Wine such a
        // link shows in no listing: it keeps its folder until removed on the Unix side.
        if (PathExists (path) && RemoveLinksBelow (path))
            RemoveTreeOnce (path);
    }

    void MakeDirs (std::string const & path)
    {
        // The search starts at index 3 to skip the root of "C:\". Example: "C:\t\a\b" creates
        // "C:\t", then "C:\t\a", then the full path. Folders that already exist make
        // CreateDirectoryA fail, and that failure is ignored.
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
        // The attributes are reset first because CREATE_ALWAYS fails on an existing read-only
        // file.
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
        // The string is sized from the low 32 bits of the file size. An empty file skips the read.
        std::string data (::GetFileSize (h, nullptr), '\0');
        DWORD got = 0;
        if (!data.empty ())
            ::ReadFile (h, &data [0], static_cast<DWORD> (data.size ()), &got, nullptr);
        ::CloseHandle (h);
        // If the read fails, got stays 0 and the result is empty; a short read is cut to what
        // arrived.
        data.resize (got);
        return data;
    }

    ScratchFolder::ScratchFolder (char const * name)
    {
        char temp [MAX_PATH + 1];
        DWORD len = ::GetTempPathA (sizeof (temp), temp);
        std::string base (temp, len);
        // GetTempPathA ends its result with a separator. That separator is dropped so the join
        // below yields exactly one.
        if (!base.empty () && (base.back () == '\\' || base.back () == '/'))
            base.pop_back ();
        _path = base + "\\vantrel-tests\\" + name;
        // Removing first keeps leftovers of a run that ended early out of this test.
        RemoveTree (_path);
        MakeDirs (_path);
    }

    ScratchFolder::~ScratchFolder ()
    {
        RemoveTree (_path);
    }
}
