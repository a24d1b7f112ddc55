#include "uninstall/RegistryEntryKeys.h"

#include <memory>

#include "catalog/KeyChain.h"
#include "errors/Exception.h"

KeyPath const ProductKeyPath = { "Software", "Quorvance", "Vantrel" };
KeyPath const DispatcherKeyPath = { "Software", "Quorvance", "Dispatcher" };
KeyPath const AppPathsEntryPath = { "Software", "Microsoft", "Windows", "CurrentVersion", "App Paths",
                                    "Vantrel.exe" };
KeyPath const UninstallEntryPath = { "Software", "Microsoft", "Windows", "CurrentVersion", "Uninstall",
                                     "Vantrel" };
KeyPath const ProviderKeyPath = { "Software", "SourceCodeControlProvider" };
KeyPath const InstalledProvidersPath = { "Software", "SourceCodeControlProvider", "InstalledSCCProviders" };

std::string KeyName (RegistryNode const & root, KeyPath const & path)
{
    std::string name = root.GetPath ();
    for (char const * link : path)
        name += std::string ("\\") + link;
    return name;
}

std::string ValueName (RegistryNode const & root, KeyPath const & path, char const * value)
{
    return KeyName (root, path) + " [" + value + "]";
}

void RemoveKeyTree (RegistryKey & key, char const * name, RegistryKey & parent)
{
    DeleteKeyContents (key);
    parent.DeleteSubKey (name);
}

bool KeyExistsAt (RegistryNode const & root, KeyPath const & path)
{
    return KeyChain (root, path).Exists ();
}

void RemoveKeyAt (RegistryNode const & root, KeyPath const & path, RemovalRecord & record)
{
    std::string const name = KeyName (root, path);
    if (path.size () < 2 || !KeyExistsAt (root, path))
    {
        record.Add (ItemKind::RegistryKey, name, ItemState::AlreadyAbsent);
        return;
    }
    try
    {
        // Opened for changing, one name at a time.
        std::vector<std::unique_ptr<ExistingRegistryKey>> chain;
        RegistryNode const * parent = &root;
        for (char const * link : path)
        {
            chain.push_back (std::make_unique<ExistingRegistryKey> (*parent, link));
            parent = chain.back ().get ();
        }
        RemoveKeyTree (*chain [chain.size () - 1], path.back (), *chain [chain.size () - 2]);
        record.Add (ItemKind::RegistryKey, name, ItemState::Removed);
    }
    catch (Win::Exception e)
    {
        record.Add (ItemKind::RegistryKey, name, ItemState::Left, e.GetError ());
    }
}
