#pragma once
// The registry entries that the product's installer made, and their removal.
// The machine-wide chains start at HKEY_LOCAL_MACHINE in the installation's
// registry view (MachineRegistryRoot).
#include "catalog/MachineView.h"
#include "platform/RegistryKey.h"

// HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\App Paths\Vantrel.exe,
// created when it is missing so that removing it never fails for that reason.
class AppPathsKey
{
public:
    AppPathsKey ();
    RegistryKey & Parent () { return _appPaths; }
    RegistryKey & Entry () { return _entry; }
    static char const EntryName [];

private:
    MachineRegistryRoot _root;
    ExistingRegistryKey _software;
    ExistingRegistryKey _microsoft;
    ExistingRegistryKey _windows;
    ExistingRegistryKey _currentVersion;
    ExistingRegistryKey _appPaths;
    CreatedRegistryKey _entry;
};

// HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vantrel, likewise.
class UninstallEntryKey
{
public:
    UninstallEntryKey ();
    RegistryKey & Parent () { return _uninstall; }
    RegistryKey & Entry () { return _entry; }
    static char const EntryName [];

private:
    MachineRegistryRoot _root;
    ExistingRegistryKey _software;
    ExistingRegistryKey _microsoft;
    ExistingRegistryKey _windows;
    ExistingRegistryKey _currentVersion;
    ExistingRegistryKey _uninstall;
    CreatedRegistryKey _entry;
};

// HKEY_LOCAL_MACHINE\Software\SourceCodeControlProvider (created when missing).
class SccProviderKey
{
public:
    SccProviderKey ();
    RegistryKey & Provider () { return _provider; }
    std::string GetProviderRegKey () const { return _provider.GetString ("ProviderRegKey"); }

private:
    MachineRegistryRoot _root;
    ExistingRegistryKey _software;
    CreatedRegistryKey _provider;
};

// Empties key and deletes it from parent; key stays open for its owner to close.
void RemoveKeyTree (RegistryKey & key, char const * name, RegistryKey & parent);
// The product and dispatcher keys of one hive, and the maker key when left empty.
// A hive without the product key (or the maker key) has nothing to remove.
void RemoveProductKeys (RegistryRoot const & root);
// App Paths, the Uninstall entry and the source-code-control registration.
void RemoveSystemEntries ();
