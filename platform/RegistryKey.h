#pragma once
// Registry keys, opened one name at a time from a root. Each key knows its
// full path (for messages) and closes itself when it goes away.
#include <windows.h>

#include <string>

#include "platform/Handle.h"

// What a key is opened on: a root, an opened key or a check.
class RegistryNode
{
public:
    virtual HKEY GetHandle () const noexcept = 0;
    std::string const & GetPath () const noexcept { return _path; }
    // KEY_WOW64_32KEY, KEY_WOW64_64KEY or 0: the registry view that every key
    // of the chain is opened (and deleted) in, fixed by the chain's root.
    REGSAM GetView () const noexcept { return _view; }

protected:
    RegistryNode () = default;
    RegistryNode (std::string path, REGSAM view) : _path (std::move (path)), _view (view) {}
    ~RegistryNode () = default;
    RegistryNode (RegistryNode const &) = delete;
    RegistryNode & operator= (RegistryNode const &) = delete;

    std::string _path;
    REGSAM _view = 0;
};

// A predefined hive; never closed. The view flag selects the 32-bit or the
// 64-bit view of a redirected hive (HKEY_LOCAL_MACHINE\Software) for the whole chain.
class RegistryRoot : public RegistryNode
{
public:
    RegistryRoot (HKEY hive, char const * displayName, REGSAM view = 0)
        : RegistryNode (displayName, view), _hive (hive)
    {}
    HKEY GetHandle () const noexcept override { return _hive; }

private:
    HKEY _hive;
};

class RegistryKey : public RegistryNode
{
public:
    HKEY GetHandle () const noexcept override { return _key.Get (); }

    // REG_SZ only; a missing value reads as the empty string.
    std::string GetString (char const * valueName) const;
    // Quiet: a failed write returns false instead of throwing.
    bool SetString (char const * valueName, char const * text, bool quiet = false);
    // A missing value or subkey is no error. The subkey must have no subkeys of its own.
    void DeleteValue (char const * valueName);
    void DeleteSubKey (char const * subkeyName);

protected:
    RegistryKey (RegistryNode const & parent, char const * subkey)
        : RegistryNode (parent.GetPath () + "\\" + subkey, parent.GetView ())
    {}

    Win::RegKeyHandle _key;
};

enum : REGSAM { RegistryWriteAccess = KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY };

// Opens an existing key for reading and changing.
class ExistingRegistryKey : public RegistryKey
{
public:
    ExistingRegistryKey (RegistryNode const & parent, char const * subkey);
};

class ReadOnlyRegistryKey : public RegistryKey
{
public:
    ReadOnlyRegistryKey (RegistryNode const & parent, char const * subkey);
};

// Opens the key, creating it when it is missing.
class CreatedRegistryKey : public RegistryKey
{
public:
    CreatedRegistryKey (RegistryNode const & parent, char const * subkey);
};

// Tells whether the key exists (and holds it open for reading when it does).
// A failure to open is silent; only running out of memory for the key's path
// throws, as every allocation does.
class RegistryKeyCheck : public RegistryKey
{
public:
    RegistryKeyCheck (RegistryNode const & parent, char const * subkey);
    bool Exists () const noexcept { return _exists; }

private:
    bool _exists = false;
};

// No subkeys and no values.
bool IsKeyEmpty (RegistryKey const & key);
// Deletes every value and, recursively, every subkey; the key itself stays.
void DeleteKeyContents (RegistryKey & key);
