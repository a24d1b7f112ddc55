/*
 * Opens, creates and checks registry keys relative to a parent node, reads and writes string
 * values, and deletes values and subkeys. Every open and create passes on the parent's view flag,
 * so a key stays in its parent's registry view. Failures throw Win::Exception with the key path or
 * value name and the registry's result code. RegistryKeyCheck instead records only whether the key
 * exists, and a quiet SetString returns false. DeleteKeyContents empties a key depth first, so
 * each subkey is empty when it is deleted.
 */
#include "platform/RegistryKey.h"

#include <vector>

#include "platform/RegistryIter.h"
#include "errors/Exception.h"

namespace
{
    HKEY OpenKey (RegistryNode const & parent, char const * subkey, REGSAM access, LONG & result) noexcept
    {
        HKEY key = nullptr;
        result = ::RegOpenKeyExA (parent.GetHandle (), subkey, 0, access | parent.GetView (), &key);
        return result == ERROR_SUCCESS ? key : nullptr;
    }
}

ExistingRegistryKey::ExistingRegistryKey (RegistryNode const & parent, char const * subkey)
    : RegistryKey (parent, subkey)
{
    LONG result;
    _key.Reset (OpenKey (parent, subkey, RegistryWriteAccess, result));
    if (result != ERROR_SUCCESS)
        throw Win::Exception ("Registry operation failed - cannot open existing key.", _path.c_str (), result);
}

ReadOnlyRegistryKey::ReadOnlyRegistryKey (RegistryNode const & parent, char const * subkey)
    : RegistryKey (parent, subkey)
{
    LONG result;
    _key.Reset (OpenKey (parent, subkey, KEY_READ, result));
    if (result != ERROR_SUCCESS)
        throw Win::Exception ("Registry operation failed - cannot open read-only key.", _path.c_str (), result);
}

CreatedRegistryKey::CreatedRegistryKey (RegistryNode const & parent, char const * subkey)
    : RegistryKey (parent, subkey)
{
    char noClass [] = "";
    DWORD disposition = 0;
    LONG result = ::RegCreateKeyExA (parent.GetHandle (), subkey, 0, noClass, REG_OPTION_NON_VOLATILE,
                                     RegistryWriteAccess | parent.GetView (), nullptr, _key.Put (), &disposition);
    if (result != ERROR_SUCCESS)
        throw Win::Exception ("Registry operation failed - cannot create key.", _path.c_str (), result);
}

RegistryKeyCheck::RegistryKeyCheck (RegistryNode const & parent, char const * subkey)
    : RegistryKey (parent, subkey)
{
    LONG result;
    _key.Reset (OpenKey (parent, subkey, KEY_READ, result));
    // Any failure to open counts as absence, and the last error is cleared so the check leaves no
    // trace.
    _exists = result == ERROR_SUCCESS;
    ::SetLastError (0);
}

std::string RegistryKey::GetString (char const * valueName) const
{
    DWORD type = 0;
    DWORD size = 0;
    // This first call reads only the type and the size in bytes, the stored terminator included.
    LONG result = ::RegQueryValueExA (_key.Get (), valueName, nullptr, &type, nullptr, &size);
    // A missing value reads as an empty string, not an error.
    if (result == ERROR_FILE_NOT_FOUND)
        return std::string ();
    if (result != ERROR_SUCCESS)
        throw Win::Exception ("Registry operation failed. Cannot query value.", valueName, result);
    if (type != REG_SZ)
        throw Win::Exception ("Registry operation failed. Wrong type of value.", valueName);
    std::string text (size, '\0');
    if (size != 0)
    {
        // A value that grew since its size was read fails here with ERROR_MORE_DATA and throws.
        result = ::RegQueryValueExA (_key.Get (), valueName, nullptr, &type,
                                     reinterpret_cast<BYTE *> (&text [0]), &size);
        if (result != ERROR_SUCCESS)
            throw Win::Exception ("Registry operation failed. Cannot retrieve key string value.", valueName, result);
        // size now holds the bytes actually read, which may be fewer than first reported.
        text.resize (size);
    }
    // Drops the stored terminator and anything behind an embedded NUL.
    std::string::size_type nul = text.find ('\0');
    // A stored "abc" is 4 bytes, the letters and their zero. The zero is found at 3 and the text
    // is cut to "abc".
    if (nul != std::string::npos)
        text.resize (nul);
    return text;
}

bool RegistryKey::SetString (char const * valueName, char const * text, bool quiet)
{
    // The size given to the registry counts the terminating zero, so REG_SZ stores it too.
    DWORD bytes = static_cast<DWORD> (std::char_traits<char>::length (text) + 1);
    LONG result = ::RegSetValueExA (_key.Get (), valueName, 0, REG_SZ,
                                    reinterpret_cast<BYTE const *> (text), bytes);
    if (result == ERROR_SUCCESS)
        return true;
    // quiet turns a failed write into false instead of an exception.
    if (quiet)
        return false;
    throw Win::Exception ("Registry operation failed. Writing a string.", valueName, result);
}

void RegistryKey::DeleteValue (char const * valueName)
{
    LONG result = ::RegDeleteValueA (_key.Get (), valueName);
    // A value already gone counts as deleted.
    if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND)
        throw Win::Exception ("Registry operation failed - cannot delete value", valueName, result);
}

void RegistryKey::DeleteSubKey (char const * subkeyName)
{
    // RegDeleteKeyA opens the subkey without a view flag; a key of an explicit
    // view must name its view again, or WOW64 may delete the other view's key.
    LONG result = _view == 0 ? ::RegDeleteKeyA (_key.Get (), subkeyName)
                             : ::RegDeleteKeyExA (_key.Get (), subkeyName, _view, 0);
    if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND)
        throw Win::Exception ("Registry operation failed - cannot delete subkey", subkeyName, result);
}

bool IsKeyEmpty (RegistryKey const & key)
{
    DWORD subkeys = 0;
    DWORD values = 0;
    LONG result = ::RegQueryInfoKeyA (key.GetHandle (), nullptr, nullptr, nullptr, &subkeys, nullptr,
                                      nullptr, &values, nullptr, nullptr, nullptr, nullptr);
    if (result != ERROR_SUCCESS)
        throw Win::Exception ("Registry operation failed - cannot query key info", key.GetPath ().c_str (), result);
    // True only when the key holds neither subkeys nor values.
    return subkeys + values == 0;
}

void DeleteKeyContents (RegistryKey & key)
{
    // Deleting a value moves the ones behind it forward, so the names are taken first.
    std::vector<std::string> names;
    for (RegistryValueIterator it (key.GetHandle ()); !it.AtEnd (); it.Advance ())
        names.emplace_back (it.GetName ());
    for (std::string const & name : names)
        key.DeleteValue (name.c_str ());

    names.clear ();
    // Subkey names are gathered first too, so deleting one does not shift the positions still to
    // be read.
    for (RegistrySubkeyIterator it (key.GetHandle ()); !it.AtEnd (); it.Advance ())
        names.emplace_back (it.GetName ());
    for (std::string const & name : names)
    {
        {
            // The subkey is opened and emptied inside its own block, so its handle is closed
            // before DeleteSubKey runs.
            ExistingRegistryKey subkey (key, name.c_str ());
            DeleteKeyContents (subkey);
        }
        // This runs after the recursion, since the system deletes only a key that has no subkeys.
        key.DeleteSubKey (name.c_str ());
    }
}
