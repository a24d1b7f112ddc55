#pragma once
// The removal steps of the uninstall sequence, in the order the sequence runs them.
// Each removes every item on its own: an item that resists, or is already gone,
// never stops the others. Each item's outcome goes into the run's record.
#include <windows.h>

#include "uninstall/RemovalRecord.h"
#include "uninstall/ShortcutFlags.h"

// Asks a running product and mail dispatcher to end and waits a bounded time for each. Never throws.
void CloseRunningInstances ();
// The program files, the help, tutorial and image files, and the whole catalog folder.
void RemoveProgramFiles (HWND owner, RemovalRecord & record);
// The desktop, start-up and program-group shortcuts; moved ones are searched for.
void RemoveShortcuts (ShortcutFlags & flags, RemovalRecord & record);
// App Paths, the provider registration and the product's keys in both hives:
// everything but the Uninstall entry, which goes last (RemoveUninstallEntry).
// The installation's own product key stays while its catalog folder remains,
// and while anything remains when no Uninstall entry names the folder: a later
// run must still find the installation and its catalog. Never throws.
void RemoveRegistryEntries (RemovalRecord & record);
// The product's Uninstall entry: once it is gone, the product is no longer
// listed among the installed programs. Never throws.
void RemoveUninstallEntry (RemovalRecord & record);
