#include "catalog/ProductLocations.h"

#include "catalog/MachineView.h"

namespace
{
    enum HiveChoice { NotDecided = 0, PerUser = 1, PerMachine = 2 };
    HiveChoice g_hiveChoice = NotDecided;

    char const SoftwareKey [] = "Software";
    char const MakerKey [] = "Quorvance";
    char const ProductName [] = "Vantrel";
    char const CurrentUser [] = "HKEY_CURRENT_USER";
    char const LocalMachine [] = "HKEY_LOCAL_MACHINE";
}

ProductKeyCheck::ProductKeyCheck ()
    : _root (HKEY_CURRENT_USER, CurrentUser),
      _software (_root, SoftwareKey),
      _maker (_software, MakerKey),
      _product (_maker, ProductName)
{
}

ProductKey::ProductKey (HKEY hive, char const * displayName, REGSAM view)
    : _root (hive, displayName, view),
      _software (_root, SoftwareKey),
      _maker (_software, MakerKey),
      _product (_maker, ProductName)
{
}

bool IsPerUserInstallation ()
{
    if (g_hiveChoice == NotDecided)
    {
        bool perUser = false;
        {
            ProductKeyCheck check;
            if (check.Exists ())
                perUser = !ProductKey (HKEY_CURRENT_USER, CurrentUser).GetProgramPath ().empty ();
        }
        // Set only once the decision has gone through: a failure leaves it open.
        g_hiveChoice = perUser ? PerUser : PerMachine;
    }
    return g_hiveChoice == PerUser;
}

std::string GetProgramPath ()
{
    if (IsPerUserInstallation ())
        return ProductKey (HKEY_CURRENT_USER, CurrentUser).GetProgramPath ();
    return ProductKey (HKEY_LOCAL_MACHINE, LocalMachine, GetMachineRegistryView ()).GetProgramPath ();
}

std::string GetCatalogPath ()
{
    if (IsPerUserInstallation ())
        return ProductKey (HKEY_CURRENT_USER, CurrentUser).GetCatalogPath ();
    return ProductKey (HKEY_LOCAL_MACHINE, LocalMachine, GetMachineRegistryView ()).GetCatalogPath ();
}
