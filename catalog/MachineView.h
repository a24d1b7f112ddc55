#pragma once
// The registry view of the installation's machine-wide keys.
#include <windows.h>

#include "platform/RegistryKey.h"

// The registry view in which this installation's HKEY_LOCAL_MACHINE keys live:
// the installation's (catalog/Installation.h). On 32-bit Windows both flags
// name the one view there is.
REGSAM GetMachineRegistryView ();

// The view for an installation whose machine-wide entries do not name its
// folder: KEY_WOW64_32KEY when the 32-bit view holds the product key or the
// product's Uninstall entry (the 32-bit installer writes there on 64-bit
// Windows), KEY_WOW64_64KEY otherwise.
REGSAM DefaultMachineView ();

// HKEY_LOCAL_MACHINE in the installation's view: every machine-wide key of a
// run, read or removed, is opened from this root.
class MachineRegistryRoot : public RegistryRoot
{
public:
    MachineRegistryRoot ();
};
