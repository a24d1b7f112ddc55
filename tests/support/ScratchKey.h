#pragma once
// A scratch registry key, deleted with everything below it when made and when
// gone. Setting up and checking go through the raw registry calls, never
// through the code under test.
#include <windows.h>

#include <string>

namespace TestKit
{
    // Deletes hive\path with all its contents; a missing key is fine.
    void DeleteKeyTree (HKEY hive, std::string const & path);
    bool KeyExists (HKEY hive, std::string const & path);
    // Creates hive\path (and the keys above it) and sets a REG_SZ value when a name is given.
    void SetStringValue (HKEY hive, std::string const & path, char const * name, char const * value);
    void SetValue (HKEY hive, std::string const & path, char const * name, DWORD type,
                   void const * data, DWORD size);
    void CreateKey (HKEY hive, std::string const & path);
    bool ValueExists (HKEY hive, std::string const & path, char const * name);
    // The raw bytes of a value; empty when missing.
    std::string ReadValue (HKEY hive, std::string const & path, char const * name, DWORD * type = nullptr);
    // Counts of subkeys and values; -1 when the key is missing.
    int CountSubkeys (HKEY hive, std::string const & path);
    int CountValues (HKEY hive, std::string const & path);

    // A key that may be read but not changed while the object lives: the
    // access list of a machine key as a standard user meets it. Wine checks
    // registry access lists when a key is opened.
    class WriteDeniedKey
    {
    public:
        WriteDeniedKey (HKEY hive, std::string path, REGSAM view = 0);
        ~WriteDeniedKey ();
        WriteDeniedKey (WriteDeniedKey const &) = delete;
        WriteDeniedKey & operator= (WriteDeniedKey const &) = delete;

    private:
        bool SetAccess (char const * sddl);

        HKEY _hive;
        std::string _path;
        REGSAM _view;
    };

    class ScratchKey
    {
    public:
        // hive\Software\VantrelTests\<name>
        explicit ScratchKey (char const * name, HKEY hive = HKEY_CURRENT_USER);
        ~ScratchKey ();
        ScratchKey (ScratchKey const &) = delete;
        ScratchKey & operator= (ScratchKey const &) = delete;

        HKEY Hive () const { return _hive; }
        std::string const & Path () const { return _path; }
        std::string Sub (std::string const & rel) const { return rel.empty () ? _path : _path + "\\" + rel; }

    private:
        HKEY _hive;
        std::string _path;
    };
}
