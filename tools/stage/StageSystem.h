#pragma once
// The raw system calls the staging is made of. They deliberately go around the
// product's own file and registry layers, which are what an uninstall tests.
#include <windows.h>

#include <string>
#include <vector>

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
    // The folders the uninstaller makes for its copy in the temporary folder
    // ("Vantrel-" and 32 hexadecimal digits), and the copies still in them.
    std::vector<std::string> CloneFolders ();
    std::vector<std::string> CloneCopies ();

    // The registry calls take the view of HKEY_LOCAL_MACHINE\Software to work in:
    // KEY_WOW64_32KEY (where a 32-bit installer writes on 64-bit Windows),
    // KEY_WOW64_64KEY, or 0 for this program's own (HKEY_CURRENT_USER\Software is shared).
    // Text is written as UTF-16 (REG_SZ through RegSetValueExW), so that every
    // character of an ANSI-code-page string survives whatever reads it back.
    void SetString (HKEY hive, std::string const & key, char const * name, std::string const & value,
                    REGSAM view = 0);
    void SetDword (HKEY hive, std::string const & key, char const * name, DWORD value, REGSAM view = 0);
    void DeleteKeyTree (HKEY hive, std::string const & key, REGSAM view = 0);
    void DeleteOneValue (HKEY hive, std::string const & key, char const * name, REGSAM view = 0);
    // Deletes the key when it has neither values nor subkeys.
    void DeleteKeyIfEmpty (HKEY hive, std::string const & key, REGSAM view = 0);
    bool KeyExists (HKEY hive, std::string const & key, REGSAM view = 0);
    // False when missing; the data of REG_SZ values as text, others as "(type n)".
    bool ReadValue (HKEY hive, std::string const & key, char const * name, std::string & data, REGSAM view = 0);

    // UTF-16 of a string in the ANSI code page, and back.
    std::wstring Wide (std::string const & text);
    std::string Narrow (std::wstring const & text);
}
