// Every registry entry the product's installer writes, and the foreign ones
// placed beside them.
#include "Stage.h"

#include "StageSystem.h"

namespace Stage
{
    // The path is quoted so that a program folder with spaces, like the default under Program
    // Files, stays one argument.
    std::string UninstallString ()
    {
        return "\"" + Join (GetLayout ().programFolder, "Uninstall.exe") + "\"";
    }

    // The product and dispatcher keys go to HKCU with no view flag when per-user, otherwise to
    // HKLM in MachineView's view. App Paths, the Uninstall entry and the source-control
    // registration always go to HKLM in that view.
    void InstallRegistry (Options const & options)
    {
        Layout const & l = GetLayout ();
        HKEY const hklm = HKEY_LOCAL_MACHINE;
        REGSAM const view = MachineView (options);
        HKEY const productHive = options.perUser ? HKEY_CURRENT_USER : hklm;
        REGSAM const productView = options.perUser ? 0 : view;
        std::string const product = ProductKey;
        SetString (productHive, product, "ProgramPath", l.programFolder, productView);
        SetString (productHive, product, "CatalogPath", l.catalogFolder, productView);
        SetString (productHive, product, "Version", "4.2", productView);
        SetString (productHive, product + "\\Options", "Editor", "notepad.exe", productView);
        SetDword (productHive, product + "\\Options\\Merge", "AutoMerge", 1, productView);
        SetString (productHive, product + "\\Options\\Merge", "Tool", Join (l.programFolder, "VantrelDiff.exe"),
                   productView);
        std::string const dispatcher = DispatcherKey;
        SetString (productHive, dispatcher, "Path", Join (l.programFolder, "Dispatcher.exe"), productView);
        SetDword (productHive, dispatcher + "\\Email", "Interval", 15, productView);
        SetString (productHive, dispatcher + "\\Email", "Server", "mail.example.com", productView);

        SetString (hklm, AppPathsKey, nullptr, Join (l.programFolder, "Vantrel.exe"), view);
        SetString (hklm, AppPathsKey, "Path", l.programFolder, view);

        SetString (hklm, UninstallKey, "DisplayName", "Vantrel", view);
        SetString (hklm, UninstallKey, "Publisher", "Quorvance", view);
        SetString (hklm, UninstallKey, "DisplayIcon", Join (l.programFolder, "Vantrel.ico"), view);
        SetString (hklm, UninstallKey, "UninstallString", UninstallString (), view);
        // What deployment tools run with nobody at the screen.
        SetString (hklm, UninstallKey, "QuietUninstallString", UninstallString () + " /quiet", view);
        SetString (hklm, UninstallKey, "InstallLocation", l.programFolder, view);

        // Both source-control values hold the product's key name, not a file path.
        SetString (hklm, SccKey, SccProviderValue, ProductKey, view);
        SetString (hklm, SccInstalledKey, SccProductValue, ProductKey, view);

        // The maker-level canaries go into the same hive and view as the product keys. With
        // canaries on, Software\Quorvance still holds something after ProductKey and DispatcherKey
        // are removed.
        if (options.canaries)
        {
            SetString (productHive, CanaryProductKey, "ProgramPath", "C:\\Program Files\\Quorvance\\Lumen",
                       productView);
            SetString (productHive, MakerKey, CanaryMakerValue, "licence.example.com", productView);
            // Another vendor's machine-wide entries, in both views.
            for (REGSAM v : MachineViews)
            {
                SetString (hklm, CanaryAppPathsKey, nullptr, Join (CanaryFolder, "ZerbionEdit.exe"), v);
                SetString (hklm, CanaryUninstallKey, "DisplayName", "Zerbion Editor", v);
                SetString (hklm, CanaryUninstallKey, "UninstallString",
                           "\"" + Join (CanaryFolder, "Uninstall.exe") + "\"", v);
                // This value shares InstalledSCCProviders with the product's value, so that key
                // must outlive the product's value.
                SetString (hklm, SccInstalledKey, CanarySccValue, "Software\\Zerbion\\Source", v);
            }
        }
    }

    // Takes no options, so it clears HKCU and both HKLM views, wherever a stage could have
    // written. Deleting the whole maker key tree also removes the Lumen Viewer canary and
    // CanaryMakerValue.
    void ClearRegistry ()
    {
        DeleteKeyTree (HKEY_CURRENT_USER, MakerKey);
        HKEY const hklm = HKEY_LOCAL_MACHINE;
        for (REGSAM v : MachineViews)
        {
            DeleteKeyTree (hklm, MakerKey, v);
            DeleteKeyTree (hklm, AppPathsKey, v);
            DeleteKeyTree (hklm, CanaryAppPathsKey, v);
            DeleteKeyTree (hklm, UninstallKey, v);
            DeleteKeyTree (hklm, CanaryUninstallKey, v);
            // Only values are deleted from the shared source-control keys, so other providers'
            // values stay.
            DeleteOneValue (hklm, SccKey, SccProviderValue, v);
            DeleteOneValue (hklm, SccInstalledKey, SccProductValue, v);
            DeleteOneValue (hklm, SccInstalledKey, CanarySccValue, v);
            // The child key is tried first so that SccKey can then be empty and go too; each key
            // stays while it holds anything.
            DeleteKeyIfEmpty (hklm, SccInstalledKey, v);
            DeleteKeyIfEmpty (hklm, SccKey, v);
        }
    }
}
