#include "uninstall/RemovalSteps.h"

#include <string>

#include "catalog/ProductLocations.h"
#include "platform/File.h"
#include "platform/Folder.h"
#include "platform/Link.h"
#include "platform/ShellFolder.h"
#include "errors/Exception.h"
#include "uninstall/ShortcutSearch.h"

namespace
{
    char const MainShortcut [] = "Vantrel.lnk";
    char const InboxShortcut [] = "Vantrel Inbox.lnk";
    char const DispatcherShortcut [] = "Dispatcher.lnk";

    // The folder that decides whether a shortcut found outside the maker's group
    // is the product's. Without it, nothing outside the group is deleted.
    std::string ProgramFolderForSearch ()
    {
        try
        {
            return GetProgramPath ();
        }
        catch (Win::Exception)
        {
            return std::string ();
        }
    }
}

void RemoveShortcuts (ShortcutFlags & flags, RemovalRecord & record)
{
    FilePath desktopPath;
    ShellFolder desktop (CSIDL_COMMON_DESKTOPDIRECTORY, CSIDL_DESKTOPDIRECTORY);
    if (desktop.GetPath (desktopPath))
    {
        RemoveShortcut (desktopPath.GetFilePath (MainShortcut), record);
        RemoveShortcut (desktopPath.GetFilePath (InboxShortcut), record);
    }

    FilePath startupPath;
    ShellFolder startup (CSIDL_COMMON_STARTUP, CSIDL_STARTUP);
    if (startup.GetPath (startupPath))
        RemoveShortcut (startupPath.GetFilePath (DispatcherShortcut), record);

    FilePath folder;
    ShellFolder programs (CSIDL_COMMON_PROGRAMS, CSIDL_PROGRAMS);
    if (!programs.GetPath (folder))
        throw Win::Exception ("Internal error: Cannot locate system folder Programs");

    folder.DirDown (MakerGroupName);
    std::string group = folder.GetDir ();
    // A link in the group's place is left alone with everything behind it: the
    // group is shared with the maker's other products, and links are never followed.
    if (!IsLink (group.c_str ()) && File::Exists (group.c_str ()))
    {
        for (GroupShortcut const & shortcut : GroupShortcuts)
        {
            char const * path = folder.GetFilePath (shortcut.name);
            if (File::Exists (path))
            {
                RemoveShortcut (path, record);
                flags.*shortcut.flag = true;
            }
        }
        if (IsFolderEmpty (folder) && ::RemoveDirectoryA (group.c_str ()))
        {
            // Makes the Start menu drop the group at once.
            ::SHChangeNotify (SHCNE_RMDIR, SHCNF_PATHA | SHCNF_FLUSH, group.c_str (), nullptr);
        }
        ::SetLastError (0);
    }

    if (!flags.AllFound ())
    {
        folder.DirUp ();
        ProductShortcutTest test (group, ProgramFolderForSearch ());
        FindShortcuts (folder, flags, test, &record);
    }
    // Not found anywhere: gone before this run.
    FilePath groupPath (group);
    for (GroupShortcut const & shortcut : GroupShortcuts)
    {
        if (!(flags.*shortcut.flag))
            record.Add (ItemKind::Shortcut, groupPath.GetFilePath (shortcut.name), ItemState::AlreadyAbsent);
    }
}
