#include "uninstall/RemovalSteps.h"

#include <string>

#include "catalog/Installation.h"
#include "catalog/KeyChain.h"
#include "errors/Exception.h"
#include "platform/PathShape.h"
#include "uninstall/RegistryEntryKeys.h"
#include "uninstall/RemainderCheck.h"
#include "uninstall/StepMarks.h"

namespace
{
    char const CurrentUser [] = "HKEY_CURRENT_USER";
    // What the provider value holds while this product is the active provider.
    char const ProductProviderKey [] = "Software\\Quorvance\\Vantrel";
    char const ProviderValue [] = "ProviderRegKey";
    char const ProviderName [] = "Quorvance Vantrel";
    KeyPath const MakerKeyPath = { "Software", "Quorvance" };

    // HKEY_LOCAL_MACHINE in the view that is not the installation's.
    class OtherViewRoot : public RegistryRoot
    {
    public:
        OtherViewRoot ()
            : RegistryRoot (HKEY_LOCAL_MACHINE,
                            GetMachineRegistryView () == KEY_WOW64_32KEY ? "HKEY_LOCAL_MACHINE (64-bit view)"
                                                                         : "HKEY_LOCAL_MACHINE (32-bit view)",
                            GetMachineRegistryView () == KEY_WOW64_32KEY ? KEY_WOW64_64KEY : KEY_WOW64_32KEY)
        {}
    };

    // The maker key goes when nothing else is left in it; otherwise it stays,
    // and so it does when it cannot be looked at or deleted.
    void RemoveMakerKeyIfEmpty (RegistryNode const & root)
    {
        if (!KeyExistsAt (root, MakerKeyPath))
            return;
        try
        {
            ExistingRegistryKey software (root, MakerKeyPath [0]);
            ExistingRegistryKey maker (software, MakerKeyPath [1]);
            if (IsKeyEmpty (maker))
                software.DeleteSubKey (MakerKeyPath [1]);
        }
        catch (Win::Exception)
        {
        }
        ::SetLastError (0);
    }

    // The product and dispatcher keys of one hive, each on its own, then the
    // maker key when it is left empty.
    void RemoveProductKeys (RegistryNode const & root, bool keepProductKey, RemovalRecord & record)
    {
        if (keepProductKey && KeyExistsAt (root, ProductKeyPath))
            record.Add (ItemKind::RegistryKey, KeyName (root, ProductKeyPath), ItemState::Kept);
        else
            RemoveKeyAt (root, ProductKeyPath, record);
        MarkStep ("registry entry");
        RemoveKeyAt (root, DispatcherKeyPath, record);
        RemoveMakerKeyIfEmpty (root);
        MarkStep ("registry entry");
    }

    // Emptied, not deleted, and only when it names this product exactly.
    void EmptyProviderValue (RegistryNode const & root, RemovalRecord & record)
    {
        std::string const name = ValueName (root, ProviderKeyPath, ProviderValue);
        if (KeyChain (root, ProviderKeyPath).ReadString (ProviderValue) != ProductProviderKey)
        {
            record.Add (ItemKind::RegistryValue, name, ItemState::AlreadyAbsent);
            return;
        }
        try
        {
            ExistingRegistryKey software (root, ProviderKeyPath [0]);
            ExistingRegistryKey provider (software, ProviderKeyPath [1]);
            provider.SetString (ProviderValue, "", false);
            record.Add (ItemKind::RegistryValue, name, ItemState::Removed);
        }
        catch (Win::Exception e)
        {
            record.Add (ItemKind::RegistryValue, name, ItemState::Left, e.GetError ());
        }
    }

    void DeleteProviderName (RegistryNode const & root, RemovalRecord & record)
    {
        std::string const name = ValueName (root, InstalledProvidersPath, ProviderName);
        if (!KeyChain (root, InstalledProvidersPath).HasValue (ProviderName))
        {
            record.Add (ItemKind::RegistryValue, name, ItemState::AlreadyAbsent);
            return;
        }
        try
        {
            ExistingRegistryKey software (root, InstalledProvidersPath [0]);
            ExistingRegistryKey provider (software, InstalledProvidersPath [1]);
            ExistingRegistryKey installed (provider, InstalledProvidersPath [2]);
            installed.DeleteValue (ProviderName);
            record.Add (ItemKind::RegistryValue, name, ItemState::Removed);
        }
        catch (Win::Exception e)
        {
            record.Add (ItemKind::RegistryValue, name, ItemState::Left, e.GetError ());
        }
    }

    void Recheck (RegistryNode const & root, KeyPath const & path, RemovalRecord & record)
    {
        record.Recheck (ItemKind::RegistryKey, KeyName (root, path), KeyExistsAt (root, path));
    }
}

void RemoveRegistryEntries (RemovalRecord & record)
{
    try
    {
        MachineRegistryRoot machine;
        RemoveKeyAt (machine, AppPathsEntryPath, record);
        MarkStep ("registry entry");
        EmptyProviderValue (machine, record);
        DeleteProviderName (machine, record);
        MarkStep ("registry entry");

        // The product keys last: a later run needs the installation's own key
        // while the catalog it records remains, and while anything remains at
        // all when no Uninstall entry names the folder (the key is then the
        // only record of the installation).
        Installation const & installation = GetInstallation ();
        bool const keepKey = installation.hasProductKey &&
                             (CatalogRemains (record) || (record.HasRemainder () && !installation.entryNamesFolder));
        RemoveProductKeys (machine, keepKey && !installation.perUser, record);
        if (installation.otherViewNamesFolder)
            RemoveKeyAt (OtherViewRoot (), ProductKeyPath, record);
        // HKEY_CURRENT_USER\Software is shared by both views.
        RegistryRoot user (HKEY_CURRENT_USER, CurrentUser);
        RemoveProductKeys (user, keepKey && installation.perUser, record);
    }
    catch (...)
    {
        // Only running out of memory gets here; what was recorded stands.
        ::SetLastError (0);
    }
}

void CheckRegistryEntries (RemovalRecord & record)
{
    MachineRegistryRoot machine;
    RegistryRoot user (HKEY_CURRENT_USER, CurrentUser);
    for (RegistryNode const * root : { static_cast<RegistryNode const *> (&machine),
                                       static_cast<RegistryNode const *> (&user) })
    {
        Recheck (*root, ProductKeyPath, record);
        Recheck (*root, DispatcherKeyPath, record);
    }
    OtherViewRoot other;
    if (record.Find (ItemKind::RegistryKey, KeyName (other, ProductKeyPath)) != nullptr)
        Recheck (other, ProductKeyPath, record);
    Recheck (machine, AppPathsEntryPath, record);
    record.Recheck (ItemKind::RegistryValue, ValueName (machine, ProviderKeyPath, ProviderValue),
                    KeyChain (machine, ProviderKeyPath).ReadString (ProviderValue) == ProductProviderKey);
    record.Recheck (ItemKind::RegistryValue, ValueName (machine, InstalledProvidersPath, ProviderName),
                    KeyChain (machine, InstalledProvidersPath).HasValue (ProviderName));
}

void RemoveUninstallEntry (RemovalRecord & record)
{
    try
    {
        RemoveKeyAt (MachineRegistryRoot (), UninstallEntryPath, record);
    }
    catch (...)
    {
        ::SetLastError (0);
    }
}
