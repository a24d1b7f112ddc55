/*
 * Names registry keys and values as the record shows them, and removes one key path with
 * everything it holds. RemoveKeyAt opens each link of the path for writing, each from the one
 * before, then empties the last key and deletes it from its parent. A failed open is settled by a
 * read-only look through KeyChain. Every outcome, failures included, goes into the record as
 * Removed, Left or AlreadyAbsent.
 */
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

// Each link follows a backslash after the root's own path: a root shown as HKEY_CURRENT_USER with
// the path {"Software", "A"} gives HKEY_CURRENT_USER\Software\A.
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

// The key is emptied before its name is deleted from the parent; a raise from either call reaches
// the caller.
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
    // The deletion below needs both the key and its parent opened, so a path of one link, or none,
    // is recorded as absent without any call.
    if (path.size () < 2)
    {
        record.Add (ItemKind::RegistryKey, name, ItemState::AlreadyAbsent);
        return;
    }
    // Opened for changing, one name at a time. A key that is there needs no
    // other look; when a link cannot be opened, a look with read access
    // tells a key that is not there from one that may not be changed.
    std::vector<std::unique_ptr<ExistingRegistryKey>> chain;
    try
    {
        RegistryNode const * parent = &root;
        for (char const * link : path)
        {
            // Each key is held by pointer because parent points at the element just added; when
            // the vector grows it moves the pointers, not the keys.
            chain.push_back (std::make_unique<ExistingRegistryKey> (*parent, link));
            parent = chain.back ().get ();
        }
    }
    catch (Win::Exception e)
    {
        chain.clear ();
        bool const there = KeyExistsAt (root, path);
        // Only a key that is still there carries the error code; an absent one records 0.
        record.Add (ItemKind::RegistryKey, name, there ? ItemState::Left : ItemState::AlreadyAbsent,
                    there ? e.GetError () : 0);
        return;
    }
    try
    {
        // The last opened key is the one to remove, the one before it is its parent, and path.back
        // () is its name there.
        RemoveKeyTree (*chain [chain.size () - 1], path.back (), *chain [chain.size () - 2]);
        record.Add (ItemKind::RegistryKey, name, ItemState::Removed);
    }
    catch (Win::Exception e)
    {
        record.Add (ItemKind::RegistryKey, name, ItemState::Left, e.GetError ());
    }
}
