#include "uninstall/ShortcutSearch.h"

#include <windows.h>

#include "platform/File.h"
#include "platform/FileIter.h"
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
    // Only the text is worked on; the path need not exist.
    std::string FullPath (std::string const & path)
    {
        if (path.empty ())
            return path;
        char buf [MAX_PATH];
        DWORD len = ::GetFullPathNameA (path.c_str (), MAX_PATH, buf, nullptr);
        ::SetLastError (0);
        if (len == 0 || len >= MAX_PATH)
            return std::string ();     // cannot be told: matches nothing
        return std::string (buf, len);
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
    if (IsWithin (FullPath (folder), _makerGroup))
        return true;
    std::string target;
    if (!ReadShortcutTarget (linkPath, target))
        return false;
    return IsWithin (FullPath (target), _programFolder);
}

bool FindShortcuts (FilePath & folder, ShortcutFlags & flags, ProductShortcutTest const & test)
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
        File::DeleteNoEx (linkPath.c_str ());
        flags.*shortcut.flag = true;
    }
    if (flags.AllFound ())
        return true;

    for (FolderIter sub (folder.GetAllFilesPath ()); !sub.AtEnd (); sub.Advance ())
    {
        if (StartsWithFolder (sub.GetName ()))
            continue;
        folder.DirDown (sub.GetName ());
        if (FindShortcuts (folder, flags, test))
            return true;
        folder.DirUp ();
    }
    return false;
}
