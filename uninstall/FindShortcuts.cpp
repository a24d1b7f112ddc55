/*
 * Finds and deletes the product's shortcuts in a folder tree. The group table ties each shortcut
 * name to its flag in ShortcutFlags through a member pointer. FindShortcuts searches depth-first,
 * and ProductShortcutTest decides whether a found link belongs to this installation: it does when
 * it sits directly in the maker's group folder or its target lies inside the program folder. Once
 * a flag is set, that name is no longer looked for, and the search ends as soon as every flag is
 * set.
 */
#include "uninstall/ShortcutSearch.h"

#include <windows.h>

#include "platform/File.h"
#include "platform/FileIter.h"
#include "platform/PathName.h"
#include "platform/PathShape.h"
#include "platform/ShellLink.h"

GroupShortcut const GroupShortcuts [4] =
{
    { "Vantrel.lnk", &ShortcutFlags::mainProgram },
    { "Vantrel Help.lnk", &ShortcutFlags::help },
    { "Dispatcher.lnk", &ShortcutFlags::dispatcher },
    { "Uninstall.lnk", &ShortcutFlags::uninstaller },
};
char const MakerGroupName [] = "Quorvance";

namespace
{
    // The absolute form of a path, ".." and "." folded, separators made backslashes.
    // Only the text is worked on; the path need not exist. Empty (matching
    // nothing) when it cannot be told.
    std::string FullPath (std::string const & path)
    {
        // An empty input stays empty, so a missing group or program folder gives an empty base
        // that IsWithin never matches.
        return path.empty () ? path : FullPathName (path.c_str ());
    }

    bool StartsWithFolder (char const * name)
    {
        return name [0] == '.' && name [1] == '.';
    }
}

ProductShortcutTest::ProductShortcutTest (std::string makerGroup, std::string programFolder)
    : _makerGroup (FullPath (makerGroup)),
      _programFolder (FullPath (programFolder))
{
}

bool ProductShortcutTest::IsWithin (std::string const & path, std::string const & folder)
{
    std::string base = folder;
    while (!base.empty () && FilePath::IsSeparator (base.back ()))
        base.pop_back ();
    if (base.empty () || path.size () < base.size ())
        return false;
    if (::CompareStringA (LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, path.data (), static_cast<int> (base.size ()),
                          base.data (), static_cast<int> (base.size ())) != CSTR_EQUAL)
        return false;
    return path.size () == base.size () || FilePath::IsSeparator (path [base.size ()]);
}

bool ProductShortcutTest::IsProducts (char const * folder, char const * linkPath) const
{
    // The group itself only: its sub-folders hold the maker's other products.
    std::string here = FullPath (folder);
    // Containment in both directions means the paths are equal, so a link in a sub-folder of the
    // group falls through to the target check.
    if (IsWithin (here, _makerGroup) && IsWithin (_makerGroup, here))
        return true;
    // Every path lies below a drive root.
    if (IsBareRoot (_programFolder.c_str ()))
        return false;
    std::string target;
    if (!ReadShortcutTarget (linkPath, target))
        return false;
    return IsWithin (FullPath (target), _programFolder);
}

void RemoveShortcut (char const * path, RemovalRecord & record)
{
    DWORD const error = File::TryDelete (path);
    if (error == ERROR_SUCCESS)
        record.Add (ItemKind::Shortcut, path, ItemState::Removed);
    else if (File::IsNotFound (error))
        record.Add (ItemKind::Shortcut, path, ItemState::AlreadyAbsent);
    else
        record.Add (ItemKind::Shortcut, path, ItemState::Left, error);
}

bool FindShortcuts (FilePath & folder, ShortcutFlags & flags, ProductShortcutTest const & test,
                    RemovalRecord * record)
{
    for (GroupShortcut const & shortcut : GroupShortcuts)
    {
        if (flags.*shortcut.flag)
            continue;
        std::string linkPath = folder.GetFilePath (shortcut.name);
        FileIter here (linkPath.c_str ());
        if (here.AtEnd ())
            continue;
        std::string dir = folder.GetDir ();
        if (!test.IsProducts (dir.c_str (), linkPath.c_str ()))
            continue;
        if (record != nullptr)
            RemoveShortcut (linkPath.c_str (), *record);
        else
            File::DeleteNoEx (linkPath.c_str ());
        flags.*shortcut.flag = true;
    }
    if (flags.AllFound ())
        return true;

    for (FolderIter sub (folder.GetAllFilesPath ()); !sub.AtEnd (); sub.Advance ())
    {
        // A link leads out of the tree (or round in it): never followed.
        if (StartsWithFolder (sub.GetName ()) || sub.IsLink ())
            continue;
        // DirDown and DirUp share one FilePath; on a true return the path is left at the folder
        // where the last flag was set and is not restored.
        folder.DirDown (sub.GetName ());
        if (FindShortcuts (folder, flags, test, record))
            return true;
        folder.DirUp ();
    }
    return false;
}
