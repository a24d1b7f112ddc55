/*
 * Looks again at the disk after the removal steps and corrects the record by what it finds.
 * CheckFiles rechecks every recorded file and folder. It then lists what the program and catalog
 * folders still hold, recording each item as Scheduled when the system's list of restart deletions
 * names it and as Left otherwise. CheckShortcutsAndRegistry rechecks shortcuts and hands the
 * registry entries to CheckRegistryEntries. CatalogRemains reads only the record.
 */
#include "uninstall/RemainderCheck.h"

#include <string>
#include <vector>

#include "catalog/ProductLocations.h"
#include "errors/Exception.h"
#include "platform/File.h"
#include "platform/PathShape.h"
#include "platform/RestartDeletions.h"
#include "uninstall/Leftovers.h"
#include "uninstall/RegistryEntryKeys.h"

namespace
{
    // Every recorded item of these kinds, looked at again on disk.
    void RecheckPaths (RemovalRecord & record, std::vector<ItemKind> const & kinds)
    {
        // This is a copy because Recheck writes into the record while this loop walks it.
        std::vector<RemovalItem> const items = record.Items ();
        for (RemovalItem const & item : items)
        {
            for (ItemKind kind : kinds)
            {
                if (item.kind == kind)
                    record.Recheck (kind, item.name, File::Exists (item.name.c_str ()));
            }
        }
    }

    void AddFound (Leftovers const & left, std::vector<std::string> const & pending, RemovalRecord & record)
    {
        for (std::string const & file : left.files)
            record.Add (ItemKind::File, file, IsListed (pending, file) ? ItemState::Scheduled : ItemState::Left);
        for (std::string const & folder : left.folders)
            record.Add (ItemKind::Folder, folder, IsListed (pending, folder) ? ItemState::Scheduled : ItemState::Left);
    }

    using Finder = Leftovers (*) (std::string const &);

    void CheckFolder (std::string const & root, Finder find, std::vector<std::string> const & pending,
                      RemovalRecord & record)
    {
        if (root.empty ())
            return;
        // A catalog that was no folder of ours to delete is not looked into.
        RemovalItem const * item = record.Find (ItemKind::Folder, root);
        // A catalog that the file step refused keeps its single Refused entry; nothing inside it
        // is added.
        if (item != nullptr && item->state == ItemState::Refused)
            return;
        try
        {
            AddFound (find (root), pending, record);
        }
        catch (Win::Exception e)
        {
            // The finder raises when a folder cannot be listed; the root then remains as a whole,
            // with the system's code.
            record.Add (ItemKind::Folder, root, ItemState::Left, e.GetError ());
        }
    }
}

void CheckFiles (RemovalRecord & record)
{
    RecheckPaths (record, { ItemKind::File, ItemKind::Folder });
    // The list is read once, so both folders are matched against the same list.
    std::vector<std::string> const pending = PendingRestartDeletions ();
    CheckFolder (GetProgramPath (), FindProgramLeftovers, pending, record);
    CheckFolder (GetCatalogPath (), FindCatalogLeftovers, pending, record);
    ::SetLastError (0);
}

void CheckShortcutsAndRegistry (RemovalRecord & record)
{
    RecheckPaths (record, { ItemKind::Shortcut });
    CheckRegistryEntries (record);
    ::SetLastError (0);
}

bool CatalogRemains (RemovalRecord const & record)
{
    std::string const catalog = GetCatalogPath ();
    if (catalog.empty ())
        return false;
    // Only Left counts: a catalog item waiting for the restart does not make the registry step
    // keep the product key.
    for (RemovalItem const & item : record.InState (ItemState::Left))
    {
        // Registry items are skipped because their names are not file system paths.
        bool const onDisk = item.kind == ItemKind::File || item.kind == ItemKind::Folder;
        if (onDisk && IsSameOrAbove (catalog, item.name))
            return true;
    }
    return false;
}
