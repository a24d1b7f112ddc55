/*
 * Registry helpers for tests, all built on the ANSI registry calls. DeleteKeyTree removes a key
 * depth-first, opening each level on its parent's handle. ScratchKey clears and recreates a key
 * under a shared tests key when made. When it goes, it deletes that key, and the shared parent too
 * once the parent has no subkeys left. WriteDeniedKey replaces a key's access list from an SDDL
 * string for the lifetime of the object. ReadValue returns raw bytes plus the type, and the count
 * helpers give -1 for a missing key.
 */
#include "support/ScratchKey.h"

#include <sddl.h>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace TestKit
{
    namespace
    {
        std::vector<std::string> SubkeyNames (HKEY key)
        {
            std::vector<std::string> names;
            char name [255 * 3 + 1];    // the longest key name, in any ANSI code page
            for (DWORD i = 0;; ++i)
            {
                // len is in/out: RegEnumKeyExA overwrites it with the name's length, so it is
                // reset on each pass.
                DWORD len = sizeof (name);
                // ERROR_NO_MORE_ITEMS ends the list, and so does any other error.
                if (::RegEnumKeyExA (key, i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                    break;
                names.emplace_back (name, len);
            }
            return names;
        }

        // Each level is opened on its parent's handle: a path from the hive to
        // a key hundreds of levels down is longer than the registry takes.
        void DeleteSubkeys (HKEY key)
        {
            // The names are gathered before anything is deleted, because deleting while
            // enumerating by index would shift the indexes.
            for (std::string const & name : SubkeyNames (key))
            {
                HKEY sub;
                // A subkey that cannot be opened is skipped. The parent then keeps a child, and
                // its own deletion fails.
                if (::RegOpenKeyExA (key, name.c_str (), 0, KEY_ALL_ACCESS, &sub) != ERROR_SUCCESS)
                    continue;
                DeleteSubkeys (sub);
                ::RegCloseKey (sub);
                ::RegDeleteKeyA (key, name.c_str ());
            }
        }
    }

    void DeleteKeyTree (HKEY hive, std::string const & path)
    {
        HKEY key;
        if (::RegOpenKeyExA (hive, path.c_str (), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
            return;
        DeleteSubkeys (key);
        ::RegCloseKey (key);
        ::RegDeleteKeyA (hive, path.c_str ());
    }

    bool KeyExists (HKEY hive, std::string const & path)
    {
        HKEY key;
        if (::RegOpenKeyExA (hive, path.c_str (), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        ::RegCloseKey (key);
        return true;
    }

    void CreateKey (HKEY hive, std::string const & path)
    {
        HKEY key;
        if (::RegCreateKeyExA (hive, path.c_str (), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr)
            != ERROR_SUCCESS)
            throw std::runtime_error ("cannot create key " + path);
        ::RegCloseKey (key);
    }

    void SetValue (HKEY hive, std::string const & path, char const * name, DWORD type,
                   void const * data, DWORD size)
    {
        HKEY key;
        if (::RegCreateKeyExA (hive, path.c_str (), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr)
            != ERROR_SUCCESS)
            throw std::runtime_error ("cannot create key " + path);
        // The key is closed before any throw, so the handle is released on both paths.
        LONG r = ::RegSetValueExA (key, name, 0, type, static_cast<BYTE const *> (data), size);
        ::RegCloseKey (key);
        if (r != ERROR_SUCCESS)
            throw std::runtime_error ("cannot set value in " + path);
    }

    void SetStringValue (HKEY hive, std::string const & path, char const * name, char const * value)
    {
        // The size counts the terminating NUL, as REG_SZ data includes it.
        SetValue (hive, path, name, REG_SZ, value, static_cast<DWORD> (std::strlen (value) + 1));
    }

    bool ValueExists (HKEY hive, std::string const & path, char const * name)
    {
        // RRF_RT_ANY accepts any type, and the null data pointers mean only existence is tested.
        return ::RegGetValueA (hive, path.c_str (), name, RRF_RT_ANY, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    }

    std::string ReadValue (HKEY hive, std::string const & path, char const * name, DWORD * type)
    {
        HKEY key;
        // When the key cannot be opened, *type is left untouched, so callers preset it
        // (PendingDeletions sets 0).
        if (::RegOpenKeyExA (hive, path.c_str (), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return std::string ();
        DWORD size = 0;
        DWORD t = 0;
        std::string data;
        // The first query gets only the size and the second fills the buffer. A missing value
        // gives an empty string and type 0.
        if (::RegQueryValueExA (key, name, nullptr, &t, nullptr, &size) == ERROR_SUCCESS)
        {
            data.resize (size);
            // This skips &data[0] on an empty string.
            if (size != 0)
                ::RegQueryValueExA (key, name, nullptr, &t, reinterpret_cast<BYTE *> (&data [0]), &size);
        }
        ::RegCloseKey (key);
        if (type != nullptr)
            *type = t;
        return data;
    }

    namespace
    {
        int Count (HKEY hive, std::string const & path, bool subkeys)
        {
            HKEY key;
            if (::RegOpenKeyExA (hive, path.c_str (), 0, KEY_READ, &key) != ERROR_SUCCESS)
                return -1;
            DWORD nSub = 0, nVal = 0;
            ::RegQueryInfoKeyA (key, nullptr, nullptr, nullptr, &nSub, nullptr, nullptr, &nVal,
                                nullptr, nullptr, nullptr, nullptr);
            ::RegCloseKey (key);
            return static_cast<int> (subkeys ? nSub : nVal);
        }
    }

    int CountSubkeys (HKEY hive, std::string const & path) { return Count (hive, path, true); }
    int CountValues (HKEY hive, std::string const & path) { return Count (hive, path, false); }

    ScratchKey::ScratchKey (char const * name, HKEY hive)
        : _hive (hive), _path (std::string ("Software\\VantrelTests\\") + name)
    {
        // Clearing before creating keeps keys left by an earlier run out of this test.
        DeleteKeyTree (_hive, _path);
        CreateKey (_hive, _path);
    }

    ScratchKey::~ScratchKey ()
    {
        DeleteKeyTree (_hive, _path);
        // The shared parent stays while other scratch keys live under it. A missing parent gives
        // -1, so no delete is tried.
        if (CountSubkeys (_hive, "Software\\VantrelTests") == 0)
            ::RegDeleteKeyA (_hive, "Software\\VantrelTests");
    }

    WriteDeniedKey::WriteDeniedKey (HKEY hive, std::string path, REGSAM view)
        : _hive (hive), _path (std::move (path)), _view (view)
    {
        // Everyone may read the key and change its access list, nothing else.
        if (!SetAccess ("D:P(A;;KRWD;;;WD)"))
            throw std::runtime_error ("cannot deny writing to " + _path);
    }

    WriteDeniedKey::~WriteDeniedKey ()
    {
        // The result is not checked, since a destructor has no way to report it.
        SetAccess ("D:P(A;;KA;;;WD)");
    }

    bool WriteDeniedKey::SetAccess (char const * sddl)
    {
        HKEY key = nullptr;
        // Only WRITE_DAC is needed to replace the access list. _view adds the registry view flags,
        // and 0 keeps the default view.
        if (::RegOpenKeyExA (_hive, _path.c_str (), 0, WRITE_DAC | _view, &key) != ERROR_SUCCESS)
            return false;
        PSECURITY_DESCRIPTOR sd = nullptr;
        // && skips RegSetKeySecurity when the conversion fails. LocalFree releases the descriptor
        // the conversion allocated.
        bool done = ::ConvertStringSecurityDescriptorToSecurityDescriptorA (sddl, SDDL_REVISION_1, &sd, nullptr) &&
                    ::RegSetKeySecurity (key, DACL_SECURITY_INFORMATION, sd) == ERROR_SUCCESS;
        ::LocalFree (sd);
        ::RegCloseKey (key);
        return done;
    }
}
