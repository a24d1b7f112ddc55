#pragma once
// The registry entries that the product's installer made, and their removal,
// each on its own. The machine-wide ones lie in HKEY_LOCAL_MACHINE in the
// installation's registry view (MachineRegistryRoot).
#include <string>
#include <vector>

#include "catalog/MachineView.h"
#include "platform/RegistryKey.h"
#include "uninstall/RemovalRecord.h"

// The key paths, one name a link.
using KeyPath = std::vector<char const *>;
extern KeyPath const ProductKeyPath;        // Software\Quorvance\Vantrel
extern KeyPath const DispatcherKeyPath;     // Software\Quorvance\Dispatcher
extern KeyPath const AppPathsEntryPath;     // Software\...\App Paths\Vantrel.exe
extern KeyPath const UninstallEntryPath;    // Software\...\Uninstall\Vantrel
extern KeyPath const ProviderKeyPath;       // Software\SourceCodeControlProvider
extern KeyPath const InstalledProvidersPath;// ...\SourceCodeControlProvider\InstalledSCCProviders

// The full name of root\path, as messages and the record show it.
std::string KeyName (RegistryNode const & root, KeyPath const & path);
// "<key> [<value>]".
std::string ValueName (RegistryNode const & root, KeyPath const & path, char const * value);

// Empties key and deletes it from parent; key stays open for its owner to close.
void RemoveKeyTree (RegistryKey & key, char const * name, RegistryKey & parent);

// Removes root\path with everything in it and records how that went: already
// absent when a look with read access does not find it; left, with the
// system's error code, when a link cannot be opened for writing or a part
// cannot be deleted. Never throws but for running out of memory.
void RemoveKeyAt (RegistryNode const & root, KeyPath const & path, RemovalRecord & record);

// Whether root\path exists, to a look with read access.
bool KeyExistsAt (RegistryNode const & root, KeyPath const & path);

// Looks again at every registry entry of the product that the registry step
// handles: one still there remains, whatever the step recorded.
void CheckRegistryEntries (RemovalRecord & record);
