/*
 * Wraps the Win32 file and registry calls that staging uses, with ANSI calls for paths and
 * wide-character calls for the registry. Steps that create or write go through Fail, which throws
 * std::runtime_error with a message and an error code. Steps that remove or delete skip missing
 * items and ignore failed steps. Each registry helper opens and closes its own key handle and ORs
 * the caller's view flag into the access mask. Wide and Narrow convert through the ANSI code page;
 * CloneFolders and CloneCopies scan the layout's temporary folder.
 */
#include "StageSystem.h"

#include <cstring>
#include <stdexcept>

#include "StageLayout.h"

namespace Stage
{
    void Fail (std::string const & what, DWORD error)
    {
        // The message reads like "staging: cannot write C:\x (error 5)"; callers that pass no code
        // get the header's default, GetLastError read at the call.
        throw std::runtime_error ("staging: " + what + " (error " + std::to_string (error) + ")");
    }

    bool PathExists (std::string const & path)
    {
        // Any attribute result counts as present, so a file and a folder both qualify.
        return ::GetFileAttributesA (path.c_str ()) != INVALID_FILE_ATTRIBUTES;
    }

    bool IsFolder (std::string const & path)
    {
        DWORD a = ::GetFileAttributesA (path.c_str ());
        return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
    }

    void MakeDirs (std::string const & path)
    {
        // An existing folder ends the recursion at once, so the walk up stops at the deepest
        // folder that already exists.
        if (IsFolder (path))
            return;
        std::string::size_type cut = path.find_last_of ('\\');
        // The cut > 2 test keeps the recursion off a drive root: for C:\a the last backslash is at
        // index 2, so C: is never passed to CreateDirectoryA.
        if (cut != std::string::npos && cut > 2)
            MakeDirs (path.substr (0, cut));
        // ERROR_ALREADY_EXISTS is accepted, so a folder made between the check and this call, or
        // any existing file of that name, does not throw.
        if (!::CreateDirectoryA (path.c_str (), nullptr) && ::GetLastError () != ERROR_ALREADY_EXISTS)
            Fail ("cannot create folder " + path);
    }

    void WriteTextFile (std::string const & path, std::string const & content, bool readOnly)
    {
        // Clearing the attributes first lets CREATE_ALWAYS replace a file that an earlier call
        // left read-only; on a missing file this call just fails unnoticed.
        MakeDirs (path.substr (0, path.find_last_of ('\\')));
        ::SetFileAttributesA (path.c_str (), FILE_ATTRIBUTE_NORMAL);
        HANDLE h = ::CreateFileA (path.c_str (), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                  nullptr);
        if (h == INVALID_HANDLE_VALUE)
            Fail ("cannot write " + path);
        DWORD written = 0;
        // The handle is closed before ok is tested, so a failed write does not leave it open when
        // Fail throws.
        BOOL ok = ::WriteFile (h, content.data (), static_cast<DWORD> (content.size ()), &written, nullptr);
        ::CloseHandle (h);
        if (!ok)
            Fail ("cannot write " + path);
        // The read-only flag is set only after the data is written and the handle closed.
        if (readOnly && !::SetFileAttributesA (path.c_str (), FILE_ATTRIBUTE_READONLY))
            Fail ("cannot make read-only " + path);
    }

    void CopyOneFile (std::string const & from, std::string const & to)
    {
        MakeDirs (to.substr (0, to.find_last_of ('\\')));
        ::SetFileAttributesA (to.c_str (), FILE_ATTRIBUTE_NORMAL);
        // FALSE lets CopyFileA overwrite the target, which the attribute reset above has made
        // writable.
        if (!::CopyFileA (from.c_str (), to.c_str (), FALSE))
            Fail ("cannot copy " + from + " to " + to);
    }

    void RemoveTree (std::string const & path)
    {
        // A missing path returns at once, so removing something twice is harmless.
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
        // Children are removed depth first, so the folder is empty by the time RemoveDirectoryA
        // runs; failures of any single removal are ignored.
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

    void RemoveIfEmpty (std::string const & path)
    {
        // RemoveDirectoryA refuses a folder that still holds anything.
        ::RemoveDirectoryA (path.c_str ());
    }

    std::wstring Wide (std::string const & text)
    {
        // The early return avoids a conversion with length 0, which MultiByteToWideChar rejects by
        // returning 0.
        if (text.empty ())
            return std::wstring ();
        // The first call only measures; an explicit length means no terminator is converted, so
        // the result holds exactly n characters.
        int n = ::MultiByteToWideChar (CP_ACP, 0, text.data (), static_cast<int> (text.size ()), nullptr, 0);
        std::wstring wide (static_cast<size_t> (n), L'\0');
        ::MultiByteToWideChar (CP_ACP, 0, text.data (), static_cast<int> (text.size ()), &wide [0], n);
        return wide;
    }

    std::string Narrow (std::wstring const & text)
    {
        if (text.empty ())
            return std::string ();
        // Same two-pass scheme as Wide: measure with a null buffer, then convert into a string of
        // exactly that size.
        int n = ::WideCharToMultiByte (CP_ACP, 0, text.data (), static_cast<int> (text.size ()), nullptr, 0,
                                       nullptr, nullptr);
        std::string narrow (static_cast<size_t> (n), '\0');
        ::WideCharToMultiByte (CP_ACP, 0, text.data (), static_cast<int> (text.size ()), &narrow [0], n, nullptr,
                               nullptr);
        return narrow;
    }

    std::vector<std::string> CloneFolders ()
    {
        std::string const temp = GetLayout ().tempFolder;
        std::vector<std::string> folders;
        WIN32_FIND_DATAA fd;
        // No match, or no temporary folder, gives an empty list.
        HANDLE h = ::FindFirstFileA (Join (temp, "Vantrel-*").c_str (), &fd);
        if (h == INVALID_HANDLE_VALUE)
            return folders;
        do
        {
            // Only folders of exactly 40 characters are kept, the 8-character prefix plus 32
            // digits; a name such as the prefix followed by "old" is skipped.
            if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && std::strlen (fd.cFileName) == 8 + 32)
                folders.push_back (Join (temp, fd.cFileName));
        } while (::FindNextFileA (h, &fd));
        ::FindClose (h);
        return folders;
    }

    std::vector<std::string> CloneCopies ()
    {
        std::vector<std::string> copies;
        // A folder with no Clone.exe left in it adds nothing to the list.
        for (std::string const & folder : CloneFolders ())
            if (PathExists (Join (folder, "Clone.exe")))
                copies.push_back (Join (folder, "Clone.exe"));
        return copies;
    }

    namespace
    {
        // Opens the key or creates it with any missing parents; the caller must close the returned
        // handle, and any error throws.
        HKEY CreateKey (HKEY hive, std::string const & key, REGSAM view)
        {
            HKEY h = nullptr;
            LONG rc = ::RegCreateKeyExW (hive, Wide (key).c_str (), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr,
                                         &h, nullptr);
            if (rc != ERROR_SUCCESS)
                Fail ("cannot create key " + key, static_cast<DWORD> (rc));
            return h;
        }

        HKEY OpenKey (HKEY hive, std::string const & key, REGSAM access, REGSAM view)
        {
            HKEY h = nullptr;
            // Every failure, not only a missing key, comes back as nullptr without a message.
            if (::RegOpenKeyExW (hive, Wide (key).c_str (), 0, access | view, &h) != ERROR_SUCCESS)
                return nullptr;
            return h;
        }

        void SetRaw (HKEY hive, std::string const & key, char const * name, DWORD type, void const * data,
                     DWORD size, REGSAM view)
        {
            HKEY h = CreateKey (hive, key, view);
            // A null name addresses the key's default value, so the wide copy is made only for a
            // real name.
            std::wstring const wname = name ? Wide (name) : std::wstring ();
            LONG rc = ::RegSetValueExW (h, name ? wname.c_str () : nullptr, 0, type,
                                        static_cast<BYTE const *> (data), size);
            ::RegCloseKey (h);
            // The key is closed before the result is checked, so Fail does not leave the handle
            // open.
            if (rc != ERROR_SUCCESS)
                Fail ("cannot set value " + key + " [" + (name ? name : "") + "]", static_cast<DWORD> (rc));
        }
    }

    void SetString (HKEY hive, std::string const & key, char const * name, std::string const & value, REGSAM view)
    {
        std::wstring const text = Wide (value);
        // The size is in bytes and includes the terminator: "ab" becomes 3 wide characters, 6
        // bytes.
        SetRaw (hive, key, name, REG_SZ, text.c_str (), static_cast<DWORD> ((text.size () + 1) * sizeof (wchar_t)),
                view);
    }

    void SetDword (HKEY hive, std::string const & key, char const * name, DWORD value, REGSAM view)
    {
        SetRaw (hive, key, name, REG_DWORD, &value, sizeof (value), view);
    }

    void DeleteKeyTree (HKEY hive, std::string const & key, REGSAM view)
    {
        if (HKEY h = OpenKey (hive, key, KEY_ALL_ACCESS, view))
        {
            ::RegDeleteTreeW (h, nullptr);
            ::RegCloseKey (h);
        }
        ::RegDeleteKeyExW (hive, Wide (key).c_str (), view, 0);
    }

    void DeleteOneValue (HKEY hive, std::string const & key, char const * name, REGSAM view)
    {
        // name must not be null here, since it is turned into a std::string below; a missing key
        // is simply skipped.
        HKEY h = OpenKey (hive, key, KEY_SET_VALUE, view);
        if (h == nullptr)
            return;
        ::RegDeleteValueW (h, Wide (name).c_str ());
        ::RegCloseKey (h);
    }

    void DeleteKeyIfEmpty (HKEY hive, std::string const & key, REGSAM view)
    {
        HKEY h = OpenKey (hive, key, KEY_READ, view);
        if (h == nullptr)
            return;
        DWORD subkeys = 0;
        DWORD values = 0;
        LONG rc = ::RegQueryInfoKeyW (h, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                                      nullptr, nullptr, nullptr);
        ::RegCloseKey (h);
        // A key whose counts could not be read is kept.
        if (rc == ERROR_SUCCESS && subkeys == 0 && values == 0)
            ::RegDeleteKeyExW (hive, Wide (key).c_str (), view, 0);
    }

    bool KeyExists (HKEY hive, std::string const & key, REGSAM view)
    {
        HKEY h = OpenKey (hive, key, KEY_READ, view);
        if (h == nullptr)
            return false;
        ::RegCloseKey (h);
        return true;
    }

    bool ReadValue (HKEY hive, std::string const & key, char const * name, std::string & data, REGSAM view)
    {
        HKEY h = OpenKey (hive, key, KEY_READ, view);
        if (h == nullptr)
            return false;
        std::wstring const wname = name ? Wide (name) : std::wstring ();
        wchar_t const * valueName = name ? wname.c_str () : nullptr;
        DWORD type = 0;
        DWORD size = 0;
        // The first query only reports type and size in bytes; a missing value makes rc fail and
        // the function returns false below.
        LONG rc = ::RegQueryValueExW (h, valueName, nullptr, &type, nullptr, &size);
        // One wide character more than the data needs keeps a terminator in place: a REG_SZ of
        // "ab" is 6 bytes and gets a 4-character buffer.
        std::wstring buffer (size / sizeof (wchar_t) + 1, L'\0');
        // A value of size 0 skips the second read and yields empty text.
        if (rc == ERROR_SUCCESS && size != 0)
            rc = ::RegQueryValueExW (h, valueName, nullptr, &type, reinterpret_cast<BYTE *> (&buffer [0]), &size);
        ::RegCloseKey (h);
        if (rc != ERROR_SUCCESS)
            return false;
        if (type == REG_SZ || type == REG_EXPAND_SZ)
            data = Narrow (buffer.c_str ());
        else
            data = "(type " + std::to_string (type) + ", " + std::to_string (size) + " bytes)";
        return true;
    }
}
