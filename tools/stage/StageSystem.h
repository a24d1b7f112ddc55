#pragma once
// The raw system calls the staging is made of. They deliberately go around the
// product's own file and registry layers, which are what an uninstall tests.
#include <windows.h>

#include <string>

namespace Stage
{
    [[noreturn]] void Fail (std::string const & what, DWORD error = ::GetLastError ());

    bool PathExists (std::string const & path);
    bool IsFolder (std::string const & path);
    void MakeDirs (std::string const & path);
    void WriteTextFile (std::string const & path, std::string const & content, bool readOnly = false);
    void CopyOneFile (std::string const & from, std::string const & to);
    // A file or a folder with everything below it; read-only files included. Missing is fine.
    void RemoveTree (std::string const & path);
    // Removes a folder only when it is empty.
    void RemoveIfEmpty (std::string const & path);

    void SetString (HKEY hive, std::string const & key, char const * name, std::string const & value);
    void SetDword (HKEY hive, std::string const & key, char const * name, DWORD value);
    void DeleteKeyTree (HKEY hive, std::string const & key);
    void DeleteOneValue (HKEY hive, std::string const & key, char const * name);
    // Deletes the key when it has neither values nor subkeys.
    void DeleteKeyIfEmpty (HKEY hive, std::string const & key);
    bool KeyExists (HKEY hive, std::string const & key);
    // False when missing; the data of REG_SZ values as text, others as "(type n)".
    bool ReadValue (HKEY hive, std::string const & key, char const * name, std::string & data);
}
