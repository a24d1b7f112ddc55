#include "StageSystem.h"

#include <stdexcept>

namespace Stage
{
    void Fail (std::string const & what, DWORD error)
    {
        throw std::runtime_error ("staging: " + what + " (error " + std::to_string (error) + ")");
    }

    bool PathExists (std::string const & path)
    {
        return ::GetFileAttributesA (path.c_str ()) != INVALID_FILE_ATTRIBUTES;
    }

    bool IsFolder (std::string const & path)
    {
        DWORD a = ::GetFileAttributesA (path.c_str ());
        return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
    }

    void MakeDirs (std::string const & path)
    {
        if (IsFolder (path))
            return;
        std::string::size_type cut = path.find_last_of ('\\');
        if (cut != std::string::npos && cut > 2)
            MakeDirs (path.substr (0, cut));
        if (!::CreateDirectoryA (path.c_str (), nullptr) && ::GetLastError () != ERROR_ALREADY_EXISTS)
            Fail ("cannot create folder " + path);
    }

    void WriteTextFile (std::string const & path, std::string const & content, bool readOnly)
    {
        MakeDirs (path.substr (0, path.find_last_of ('\\')));
        ::SetFileAttributesA (path.c_str (), FILE_ATTRIBUTE_NORMAL);
        HANDLE h = ::CreateFileA (path.c_str (), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                  nullptr);
        if (h == INVALID_HANDLE_VALUE)
            Fail ("cannot write " + path);
        DWORD written = 0;
        BOOL ok = ::WriteFile (h, content.data (), static_cast<DWORD> (content.size ()), &written, nullptr);
        ::CloseHandle (h);
        if (!ok)
            Fail ("cannot write " + path);
        if (readOnly && !::SetFileAttributesA (path.c_str (), FILE_ATTRIBUTE_READONLY))
            Fail ("cannot make read-only " + path);
    }

    void CopyOneFile (std::string const & from, std::string const & to)
    {
        MakeDirs (to.substr (0, to.find_last_of ('\\')));
        ::SetFileAttributesA (to.c_str (), FILE_ATTRIBUTE_NORMAL);
        if (!::CopyFileA (from.c_str (), to.c_str (), FALSE))
            Fail ("cannot copy " + from + " to " + to);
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

    void RemoveIfEmpty (std::string const & path)
    {
        // RemoveDirectoryA refuses a folder that still holds anything.
        ::RemoveDirectoryA (path.c_str ());
    }

    namespace
    {
        HKEY CreateKey (HKEY hive, std::string const & key)
        {
            HKEY h = nullptr;
            LONG rc = ::RegCreateKeyExA (hive, key.c_str (), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr);
            if (rc != ERROR_SUCCESS)
                Fail ("cannot create key " + key, static_cast<DWORD> (rc));
            return h;
        }

        void SetRaw (HKEY hive, std::string const & key, char const * name, DWORD type, void const * data,
                     DWORD size)
        {
            HKEY h = CreateKey (hive, key);
            LONG rc = ::RegSetValueExA (h, name, 0, type, static_cast<BYTE const *> (data), size);
            ::RegCloseKey (h);
            if (rc != ERROR_SUCCESS)
                Fail ("cannot set value " + key + " [" + (name ? name : "") + "]", static_cast<DWORD> (rc));
        }
    }

    void SetString (HKEY hive, std::string const & key, char const * name, std::string const & value)
    {
        SetRaw (hive, key, name, REG_SZ, value.c_str (), static_cast<DWORD> (value.size () + 1));
    }

    void SetDword (HKEY hive, std::string const & key, char const * name, DWORD value)
    {
        SetRaw (hive, key, name, REG_DWORD, &value, sizeof (value));
    }

    void DeleteKeyTree (HKEY hive, std::string const & key)
    {
        ::RegDeleteTreeA (hive, key.c_str ());
        ::RegDeleteKeyA (hive, key.c_str ());
    }

    void DeleteOneValue (HKEY hive, std::string const & key, char const * name)
    {
        HKEY h = nullptr;
        if (::RegOpenKeyExA (hive, key.c_str (), 0, KEY_SET_VALUE, &h) != ERROR_SUCCESS)
            return;
        ::RegDeleteValueA (h, name);
        ::RegCloseKey (h);
    }

    void DeleteKeyIfEmpty (HKEY hive, std::string const & key)
    {
        HKEY h = nullptr;
        if (::RegOpenKeyExA (hive, key.c_str (), 0, KEY_READ, &h) != ERROR_SUCCESS)
            return;
        DWORD subkeys = 0;
        DWORD values = 0;
        LONG rc = ::RegQueryInfoKeyA (h, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                                      nullptr, nullptr, nullptr);
        ::RegCloseKey (h);
        if (rc == ERROR_SUCCESS && subkeys == 0 && values == 0)
            ::RegDeleteKeyA (hive, key.c_str ());
    }

    bool KeyExists (HKEY hive, std::string const & key)
    {
        HKEY h = nullptr;
        if (::RegOpenKeyExA (hive, key.c_str (), 0, KEY_READ, &h) != ERROR_SUCCESS)
            return false;
        ::RegCloseKey (h);
        return true;
    }

    bool ReadValue (HKEY hive, std::string const & key, char const * name, std::string & data)
    {
        HKEY h = nullptr;
        if (::RegOpenKeyExA (hive, key.c_str (), 0, KEY_READ, &h) != ERROR_SUCCESS)
            return false;
        DWORD type = 0;
        DWORD size = 0;
        LONG rc = ::RegQueryValueExA (h, name, nullptr, &type, nullptr, &size);
        std::string buffer (size, '\0');
        if (rc == ERROR_SUCCESS && size != 0)
            rc = ::RegQueryValueExA (h, name, nullptr, &type, reinterpret_cast<BYTE *> (&buffer [0]), &size);
        ::RegCloseKey (h);
        if (rc != ERROR_SUCCESS)
            return false;
        if (type == REG_SZ || type == REG_EXPAND_SZ)
            data = buffer.c_str ();
        else
            data = "(type " + std::to_string (type) + ", " + std::to_string (size) + " bytes)";
        return true;
    }
}
