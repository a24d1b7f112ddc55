#pragma once
// The removal steps of the uninstall sequence, in the order the sequence runs them.
#include <windows.h>

#include "uninstall/ShortcutFlags.h"

// Asks a running product and mail dispatcher to end and waits a bounded time for each. Never throws.
void CloseRunningInstances ();
// The program files, the help, tutorial and image files, and the whole catalog folder.
void RemoveProgramFiles (HWND owner);
// The desktop, start-up and program-group shortcuts; moved ones are searched for.
void RemoveShortcuts (ShortcutFlags & flags);
// The product's keys, App Paths, the Uninstall entry and the provider registration. Never throws.
void RemoveRegistryEntries ();
