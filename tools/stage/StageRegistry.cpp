// Every registry entry the product's installer writes, and the foreign ones
// placed beside them.
#include "Stage.h"

#include "StageSystem.h"

namespace Stage
{
    std::string UninstallString ()
    {
        return "\"" + Join (GetLayout ().programFolder, "Uninstall.exe") + "\"";
    }

    void InstallRegistry (Options const & options)
    {
        Layout const & l = GetLayout ();
        HKEY const productHive = options.perUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
        std::string const product = ProductKey;
        SetString (productHive, product, "ProgramPath", l.programFolder);
        SetString (productHive, product, "CatalogPath", l.catalogFolder);
        SetString (productHive, product, "Version", "4.2");
        SetString (productHive, product + "\\Options", "Editor", "notepad.exe");
        SetDword (productHive, product + "\\Options\\Merge", "AutoMerge", 1);
        SetString (productHive, product + "\\Options\\Merge", "Tool", Join (l.programFolder, "VantrelDiff.exe"));
        std::string const dispatcher = DispatcherKey;
        SetString (productHive, dispatcher, "Path", Join (l.programFolder, "Dispatcher.exe"));
        SetDword (productHive, dispatcher + "\\Email", "Interval", 15);
        SetString (productHive, dispatcher + "\\Email", "Server", "mail.example.com");

        SetString (HKEY_LOCAL_MACHINE, AppPathsKey, nullptr, Join (l.programFolder, "Vantrel.exe"));
        SetString (HKEY_LOCAL_MACHINE, AppPathsKey, "Path", l.programFolder);

        SetString (HKEY_LOCAL_MACHINE, UninstallKey, "DisplayName", "Vantrel");
        SetString (HKEY_LOCAL_MACHINE, UninstallKey, "Publisher", "Quorvance");
        SetString (HKEY_LOCAL_MACHINE, UninstallKey, "DisplayIcon", Join (l.programFolder, "Vantrel.ico"));
        SetString (HKEY_LOCAL_MACHINE, UninstallKey, "UninstallString", UninstallString ());

        SetString (HKEY_LOCAL_MACHINE, SccKey, SccProviderValue, ProductKey);
        SetString (HKEY_LOCAL_MACHINE, SccInstalledKey, SccProductValue, ProductKey);

        if (options.canaries)
        {
            SetString (productHive, CanaryProductKey, "ProgramPath", "C:\\Program Files\\Quorvance\\Lumen");
            SetString (productHive, MakerKey, CanaryMakerValue, "licence.example.com");
            SetString (HKEY_LOCAL_MACHINE, CanaryAppPathsKey, nullptr, Join (CanaryFolder, "ZerbionEdit.exe"));
            SetString (HKEY_LOCAL_MACHINE, CanaryUninstallKey, "DisplayName", "Zerbion Editor");
            SetString (HKEY_LOCAL_MACHINE, CanaryUninstallKey, "UninstallString",
                       "\"" + Join (CanaryFolder, "Uninstall.exe") + "\"");
            SetString (HKEY_LOCAL_MACHINE, SccInstalledKey, CanarySccValue, "Software\\Zerbion\\Source");
        }
    }

    void ClearRegistry ()
    {
        for (HKEY hive : { HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER })
            DeleteKeyTree (hive, MakerKey);
        DeleteKeyTree (HKEY_LOCAL_MACHINE, AppPathsKey);
        DeleteKeyTree (HKEY_LOCAL_MACHINE, CanaryAppPathsKey);
        DeleteKeyTree (HKEY_LOCAL_MACHINE, UninstallKey);
        DeleteKeyTree (HKEY_LOCAL_MACHINE, CanaryUninstallKey);
        DeleteOneValue (HKEY_LOCAL_MACHINE, SccKey, SccProviderValue);
        DeleteOneValue (HKEY_LOCAL_MACHINE, SccInstalledKey, SccProductValue);
        DeleteOneValue (HKEY_LOCAL_MACHINE, SccInstalledKey, CanarySccValue);
        DeleteKeyIfEmpty (HKEY_LOCAL_MACHINE, SccInstalledKey);
        DeleteKeyIfEmpty (HKEY_LOCAL_MACHINE, SccKey);
    }
}
