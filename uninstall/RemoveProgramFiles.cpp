#include "uninstall/RemovalSteps.h"

#include <string>

#include "catalog/ProductLocations.h"
#include "errors/Exception.h"
#include "platform/DeletionTarget.h"
#include "platform/File.h"
#include "platform/FilePath.h"
#include "platform/Folder.h"
#include "platform/Link.h"
#include "platform/ShellFolder.h"
#include "uninstall/InstalledFiles.h"
#include "uninstall/StepMarks.h"

namespace
{
    ItemState StateAfter (DWORD error)
    {
        if (error == ERROR_SUCCESS)
            return ItemState::Removed;
        return File::IsNotFound (error) ? ItemState::AlreadyAbsent : ItemState::Left;
    }

    // Deletes the listed files of one folder, each on its own. True when none stayed.
    bool RemoveListedFiles (FilePath & folder, char const * const * names, RemovalRecord & record)
    {
        bool allGone = true;
        bool first = true;
        for (; *names != nullptr; ++names)
        {
            // The uninstaller's own file goes later, by the clone.
            if (::lstrcmpiA (*names, UninstallerFileName) == 0)
                continue;
            std::string const path = folder.GetFilePath (*names);
            DWORD const error = File::TryDelete (path.c_str ());
            ItemState const state = StateAfter (error);
            record.Add (ItemKind::File, path, state, state == ItemState::Left ? error : 0);
            allGone = allGone && state != ItemState::Left;
            // Once a folder, amid its files.
            if (first)
                MarkStep ("program file");
            first = false;
        }
        return allGone;
    }

    // Deletes the listed files of one sub-folder and the sub-folder itself when
    // nothing else is left in it. A sub-folder that is not there has nothing to
    // delete; one that still holds something else than its listed files is kept.
    // A link in a sub-folder's place is removed as a link: what it points to
    // is not the installation's.
    void RemoveSubFolder (FilePath & folder, InstalledSubFolder const & sub, RemovalRecord & record)
    {
        folder.DirDown (sub.name);
        std::string const path = folder.GetDir ();
        try
        {
            if (IsLink (path.c_str ()))
            {
                bool const removed = RemoveLink (path.c_str ());
                record.Add (ItemKind::Folder, path, removed ? ItemState::Removed : ItemState::Left,
                            removed ? 0 : ERROR_ACCESS_DENIED);
            }
            else if (!File::Exists (path.c_str ()))
            {
                record.Add (ItemKind::Folder, path, ItemState::AlreadyAbsent);
            }
            else if (!RemoveListedFiles (folder, sub.files, record))
            {
                // Its files stay, and so does the folder: the check of what remains finds both.
            }
            else if (!IsFolderEmpty (folder))
            {
                record.Add (ItemKind::Folder, path, ItemState::Kept);
            }
            else if (::RemoveDirectoryA (path.c_str ()))
            {
                // No link (that went above): a folder of its own.
                record.Add (ItemKind::Folder, path, ItemState::Removed);
            }
            else
            {
                record.Add (ItemKind::Folder, path, ItemState::Left, ::GetLastError ());
            }
        }
        catch (Win::Exception e)
        {
            // A folder that cannot even be listed stays, with whatever it holds.
            record.Add (ItemKind::Folder, path, ItemState::Left, e.GetError ());
        }
        ::SetLastError (0);
        folder.DirUp ();
        MarkStep ("sub-folder");
    }

    // The whole catalog folder, unless it is no folder of ours to delete (a
    // system folder, a folder above one, a relative path).
    void RemoveCatalogFolder (HWND owner, std::string const & catalog, RemovalRecord & record)
    {
        std::string target;
        if (!File::Exists (catalog.c_str ()))
            record.Add (ItemKind::Folder, catalog, ItemState::AlreadyAbsent);
        else if (!ResolveDeletionTarget (catalog.c_str (), target))
            record.Add (ItemKind::Folder, catalog, ItemState::Refused);
        else
        {
            MarkStep ("catalog");
            ShellDelete (owner, target.c_str ());
            bool const gone = !File::Exists (target.c_str ());
            record.Add (ItemKind::Folder, catalog, gone ? ItemState::Removed : ItemState::Left);
        }
        ::SetLastError (0);
    }
}

void RemoveProgramFiles (HWND owner, RemovalRecord & record)
{
    FilePath folder;
    folder.Change (GetProgramPath ());
    if (!folder.IsEmpty () && File::Exists (folder.GetDir ()))
    {
        RemoveListedFiles (folder, ProgramFolderFiles, record);
        for (InstalledSubFolder const & sub : InstalledSubFolders)
            RemoveSubFolder (folder, sub, record);
    }
    std::string const catalog = GetCatalogPath ();
    if (!catalog.empty ())
        RemoveCatalogFolder (owner, catalog, record);
}
