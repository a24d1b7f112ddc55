#pragma once
// The search of the Start-menu program tree for program-group shortcuts that
// the user has moved out of the maker's group.
#include <string>

#include "platform/FilePath.h"
#include "uninstall/RemovalRecord.h"
#include "uninstall/ShortcutFlags.h"

// Decides whether a found shortcut is the product's. Directly in the maker's
// group every shortcut of a wanted name is; elsewhere, sub-folders of the group
// included (the maker's other products), the name alone proves nothing
// ("Uninstall.lnk" belongs to many programs), so the path stored in the link
// must lie inside the product's program folder. A program folder that is a
// drive root proves nothing either.
class ProductShortcutTest
{
public:
    ProductShortcutTest (std::string makerGroup, std::string programFolder);
    bool IsProducts (char const * folder, char const * linkPath) const;

    // Pure path logic: path is folder itself or lies below it (letter case ignored).
    static bool IsWithin (std::string const & path, std::string const & folder);

private:
    std::string _makerGroup;
    std::string _programFolder;
};

// Depth-first from folder: its own files first, then its sub-folders (except
// those whose names begin with two dots, and links). A shortcut of a wanted name that
// passes the test is deleted and its flag set; one that fails the test is
// left alone and its flag stays clear, so the search goes on for the real one.
// True when all four flags are set; folder may then stand on a sub-folder.
// Each deletion goes into the record, when one is given.
bool FindShortcuts (FilePath & folder, ShortcutFlags & flags, ProductShortcutTest const & test,
                    RemovalRecord * record = nullptr);

// Deletes one shortcut and records how that went: removed, already absent, or
// left with the system's error code.
void RemoveShortcut (char const * path, RemovalRecord & record);

// The four program-group shortcuts, in flag order.
struct GroupShortcut
{
    char const * name;
    bool ShortcutFlags::* flag;
};
extern GroupShortcut const GroupShortcuts [4];
extern char const MakerGroupName [];    // "Quorvance", below the Programs folder
