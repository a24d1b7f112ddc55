#include "uninstall/RemovalSteps.h"

#include <memory>
#include <string>

#include "errors/Exception.h"
#include "uninstall/RegistryEntryKeys.h"

namespace
{
    char const SoftwareKey [] = "Software";
    char const MakerKey [] = "Quorvance";
    char const ProductKeyName [] = "Vantrel";
    char const DispatcherKey [] = "Dispatcher";
    // What the provider value holds while this product is the active provider.
    char const ProductProviderKey [] = "Software\\Quorvance\\Vantrel";
    char const ProviderValue [] = "ProviderRegKey";
    char const InstalledProviders [] = "InstalledSCCProviders";
    char const ProviderName [] = "Quorvance Vantrel";

    // Opens an existing key; null when it is simply not there. Any other failure raises.
    std::unique_ptr<ExistingRegistryKey> OpenIfPresent (RegistryNode const & parent, char const * name)
    {
        try
        {
            return std::make_unique<ExistingRegistryKey> (parent, name);
        }
        catch (Win::Exception e)
        {
            if (e.GetError () != ERROR_FILE_NOT_FOUND)
                throw;
            return nullptr;
        }
    }
}

void RemoveKeyTree (RegistryKey & key, char const * name, RegistryKey & parent)
{
    DeleteKeyContents (key);
    parent.DeleteSubKey (name);
}

void RemoveProductKeys (RegistryRoot const & root)
{
    ExistingRegistryKey software (root, SoftwareKey);
    // A hive without the maker's or the product's key holds nothing of ours.
    std::unique_ptr<ExistingRegistryKey> maker = OpenIfPresent (software, MakerKey);
    if (!maker)
        return;
    std::unique_ptr<ExistingRegistryKey> product = OpenIfPresent (*maker, ProductKeyName);
    if (!product)
        return;
    RemoveKeyTree (*product, ProductKeyName, *maker);

    RegistryKeyCheck dispatcherCheck (*maker, DispatcherKey);
    if (dispatcherCheck.Exists ())
    {
        ExistingRegistryKey dispatcher (*maker, DispatcherKey);
        RemoveKeyTree (dispatcher, DispatcherKey, *maker);
    }
    if (IsKeyEmpty (*maker))
        software.DeleteSubKey (MakerKey);
}

void RemoveSystemEntries ()
{
    AppPathsKey appPaths;
    RemoveKeyTree (appPaths.Entry (), AppPathsKey::EntryName, appPaths.Parent ());

    UninstallEntryKey uninstallEntry;
    RemoveKeyTree (uninstallEntry.Entry (), UninstallEntryKey::EntryName, uninstallEntry.Parent ());

    SccProviderKey scc;
    // Emptied, not deleted, and only when it names this product exactly.
    if (scc.GetProviderRegKey () == ProductProviderKey)
        scc.Provider ().SetString (ProviderValue, "", false);
    ExistingRegistryKey installed (scc.Provider (), InstalledProviders);
    installed.DeleteValue (ProviderName);
}

void RemoveRegistryEntries ()
{
    try
    {
        RemoveProductKeys (MachineRegistryRoot ());
        // HKEY_CURRENT_USER\Software is shared by both views.
        RemoveProductKeys (RegistryRoot (HKEY_CURRENT_USER, "HKEY_CURRENT_USER"));
        RemoveSystemEntries ();
    }
    catch (Win::Exception)
    {
        // Nothing is shown: what was removed stays removed, the rest stays in place.
    }
    catch (...)
    {
        ::SetLastError (0);
    }
}
