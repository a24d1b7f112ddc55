#pragma once
// The machine state that an uninstall changes, one item per line: files and
// folders of the program and catalog folders, shortcuts, registry keys and
// values, foreign items, Clone.exe in the temporary folder, running programs.
// The list of items does not depend on what was staged, so that two reports
// line up item by item.
#include <string>
#include <vector>

namespace Stage
{
    enum class Role
    {
        Product,  // put there by the installer: an uninstall removes it
        Emptied,  // a value an uninstall empties instead of deleting
        Canary,   // someone else's: an uninstall must leave it
        Other     // neither (the parent folder, Clone.exe, ...)
    };

    struct Item
    {
        Role role = Role::Other;
        std::string kind;   // "folder", "file", "shortcut", "key", "value", "temp", "process"
        std::string name;   // path, key path, key path [value name], window class
        bool present = false;
        std::string value;  // a value's data, a shortcut's target
    };

    std::vector<Item> TakeReport ();

    char const * RoleName (Role role);
    // "present  product  file      C:\...\Vantrel.exe"
    std::string FormatItem (Item const & item);
    // Parses what FormatItem wrote; false for a line that is not an item.
    bool ParseItem (std::string const & line, Item & item);

    // One line per item that changed or that matters: "removed", "remains",
    // "kept" (a canary still there), "LOST" (a canary gone), "added", "changed".
    std::vector<std::string> CompareReports (std::vector<Item> const & before, std::vector<Item> const & after);

    // Helpers for checks: the items of a report with this name (and kind, when given).
    Item const * FindItem (std::vector<Item> const & report, std::string const & name,
                           char const * kind = nullptr);
}
