#include "catalog/MachineView.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace
{
    char const LocalMachine [] = "HKEY_LOCAL_MACHINE";
    char const SoftwareKey [] = "Software";
    char const MakerKey [] = "Quorvance";
    char const ProductName [] = "Vantrel";

    // 0 until decided, then KEY_WOW64_32KEY or KEY_WOW64_64KEY for the rest of the process.
    REGSAM g_machineView = 0;

    // True when the whole chain of names exists in the 32-bit view.
    bool ExistsIn32BitView (std::initializer_list<char const *> names)
    {
        RegistryRoot root (HKEY_LOCAL_MACHINE, LocalMachine, KEY_WOW64_32KEY);
        std::vector<std::unique_ptr<RegistryKeyCheck>> chain;
        RegistryNode const * parent = &root;
        for (char const * name : names)
        {
            chain.push_back (std::make_unique<RegistryKeyCheck> (*parent, name));
            if (!chain.back ()->Exists ())
                return false;
            parent = chain.back ().get ();
        }
        return true;
    }
}

REGSAM GetMachineRegistryView ()
{
    if (g_machineView == 0)
    {
        bool in32 = ExistsIn32BitView ({ SoftwareKey, MakerKey, ProductName }) ||
                    ExistsIn32BitView ({ SoftwareKey, "Microsoft", "Windows", "CurrentVersion", "Uninstall",
                                         ProductName });
        g_machineView = in32 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;
    }
    return g_machineView;
}

MachineRegistryRoot::MachineRegistryRoot ()
    : RegistryRoot (HKEY_LOCAL_MACHINE, LocalMachine, GetMachineRegistryView ())
{
}
