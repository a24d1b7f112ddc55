// The states an uninstall cut short leaves behind, made directly: the items
// each removal step deletes, gone in the order the steps delete them.
#include "Stage.h"

#include "StageSystem.h"

namespace Stage
{
    // Indexed by Interrupted, so the names must stay in the enum's order; index 0 is the state
    // that removes nothing.
    char const * const InterruptedNames [LastInterrupted + 1] = {
        "NotInterrupted", "ProgramFilesGone", "SwitchFileGone", "CatalogGone", "ShortcutsGone",
        "ProductKeysGone", "AppPathsGone", "ProviderGone",
    };

    // Each test is level >= state, so a state removes its own items and those of every earlier
    // state; level 0 removes nothing.
    void Interrupt (Options const & options)
    {
        Layout const & l = GetLayout ();
        int const level = options.interrupted;
        if (level >= ProgramFilesGone)
        {
            for (std::string const & file : ProductFiles ())
            {
                // Uninstall.exe stays. The sub-folders go only when empty, so a canary such as
                // Help\my-page.html keeps its folder.
                if (file != Join (l.programFolder, "Uninstall.exe"))
                    RemoveTree (file);
            }
            for (std::string const & folder : ProductSubFolders ())
                RemoveIfEmpty (folder);
        }
        if (level >= SwitchFileGone)
            RemoveTree (Join (Join (l.catalogFolder, "Database"), "switch.bin"));
        if (level >= CatalogGone)
            RemoveTree (l.catalogFolder);
        if (level >= ShortcutsGone)
        {
            for (ShortcutItem const & item : ProductShortcuts (options.movedShortcuts))
                RemoveTree (item.path);
            // The group folder goes only if empty, and the canary Lumen Viewer link in the unmoved
            // maker group keeps it.
            RemoveIfEmpty (Join (l.programs, options.movedShortcuts ? MovedGroup : MakerGroup));
        }
        HKEY const productHive = options.perUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
        // Per-user product keys are in HKCU with no view flag; the App Paths and source-control
        // entries stay in HKLM either way.
        REGSAM const productView = options.perUser ? 0 : MachineView (options);
        if (level >= ProductKeysGone)
        {
            DeleteKeyTree (productHive, ProductKey, productView);
            DeleteKeyTree (productHive, DispatcherKey, productView);
        }
        if (level >= AppPathsGone)
        {
            // The maker key goes only when empty, so canary values or keys under
            // Software\Quorvance keep it.
            DeleteKeyIfEmpty (productHive, MakerKey, productView);
            DeleteKeyTree (HKEY_LOCAL_MACHINE, AppPathsKey, MachineView (options));
        }
        if (level >= ProviderGone)
        {
            // ProviderRegKey is overwritten with an empty string, while the product's
            // InstalledSCCProviders value is deleted.
            SetString (HKEY_LOCAL_MACHINE, SccKey, SccProviderValue, "", MachineView (options));
            DeleteOneValue (HKEY_LOCAL_MACHINE, SccInstalledKey, SccProductValue, MachineView (options));
        }
    }
}
