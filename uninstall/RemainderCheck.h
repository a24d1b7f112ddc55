#pragma once
// What of the product remains after the steps, found by looking again rather
// than by trusting what each step reported: the listed files and folders, the
// catalog folder, the shortcuts, the registry entries. What the system deletes
// at the next restart (its own list says so) is scheduled, not a remainder.
#include "uninstall/RemovalRecord.h"

// After the file step and the requests for the restart: the program folder's
// and the catalog folder's items still on disk. A folder that cannot be listed
// remains as a whole.
void CheckFiles (RemovalRecord & record);

// After the shortcut and registry steps: every shortcut and registry entry recorded.
void CheckShortcutsAndRegistry (RemovalRecord & record);

// Whether the catalog folder, or anything in it, remains unscheduled.
bool CatalogRemains (RemovalRecord const & record);
