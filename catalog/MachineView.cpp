/*
 * Picks the HKEY_LOCAL_MACHINE view for this installation and builds the root from which
 * machine-wide keys are opened in that view.
 */
#include "catalog/MachineView.h"

#include "catalog/Installation.h"
#include "catalog/KeyChain.h"

namespace
{
    char const LocalMachine [] = "HKEY_LOCAL_MACHINE";
}

REGSAM GetMachineRegistryView ()
{
    return GetInstallation ().view;
}

REGSAM DefaultMachineView ()
{
    RegistryRoot root (HKEY_LOCAL_MACHINE, LocalMachine, KEY_WOW64_32KEY);
    // Either key found in the 32-bit view selects that view; the Uninstall lookup runs only when
    // the product key is absent.
    bool in32 = KeyChain (root, { "Software", "Quorvance", "Vantrel" }).Exists () ||
                KeyChain (root, { "Software", "Microsoft", "Windows", "CurrentVersion", "Uninstall", "Vantrel" })
                    .Exists ();
    return in32 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;
}

MachineRegistryRoot::MachineRegistryRoot ()
    : RegistryRoot (HKEY_LOCAL_MACHINE, LocalMachine, GetMachineRegistryView ())
{
}
