#pragma once
// The record of one run's outcome: every item of the product that a step met,
// with what became of it. The completion box is composed from it; so can a log
// be, one line per item (what, where, state, the system's error code).
// No window here, and no system call but the comparison of names.
#include <windows.h>

#include <string>
#include <vector>

enum class ItemKind { File, Folder, Shortcut, RegistryKey, RegistryValue };

enum class ItemState
{
    Removed,        // this run removed it
    AlreadyAbsent,  // it was not there (an earlier run, or the user, removed it)
    Left,           // still there, and nothing will remove it: a remainder
    Scheduled,      // still there; the system deletes it at the next restart
    Kept,           // kept on purpose: it holds what is not the product's
    Refused         // still there: not ours to delete (it failed the deletion's own checks)
};

struct RemovalItem
{
    ItemKind kind;
    std::string name;       // a full path; a key's full path; a value as "<key> [<name>]"
    ItemState state;
    DWORD error;            // the system's error code of the failed removal; 0 when none
};

class RemovalRecord
{
public:
    // Adds the item, or gives the item of that kind and name (letter case
    // ignored) its new state. A state without an error code keeps the code
    // recorded before, unless the item is gone now.
    void Add (ItemKind kind, std::string const & name, ItemState state, DWORD error = 0);

    // What a second look found: an item still there remains (unless it is kept
    // or scheduled), whatever the step said; one recorded as remaining that is
    // gone now was removed after all. An item gone and never recorded adds nothing.
    void Recheck (ItemKind kind, std::string const & name, bool present);

    std::vector<RemovalItem> const & Items () const noexcept { return _items; }
    // Null when the item was never recorded.
    RemovalItem const * Find (ItemKind kind, std::string const & name) const;
    // The items in that state, in the order they were first recorded.
    std::vector<RemovalItem> InState (ItemState state) const;
    bool Has (ItemState state) const noexcept;
    // Something remains that nothing will remove: the uninstall is not finished.
    bool HasRemainder () const noexcept { return Has (ItemState::Left); }

private:
    // The position of the item of that kind and name; -1 when there is none.
    long IndexOf (ItemKind kind, std::string const & name, std::vector<wchar_t> const & wide) const;
    // Gives the item at that position its new state, or adds it at the end (at < 0).
    void Put (long at, ItemKind kind, std::string const & name, std::vector<wchar_t> && wide, ItemState state,
              DWORD error);

    std::vector<RemovalItem> _items;
    // Each item's name in UTF-16, converted once: names are compared as the
    // file system compares them, letter case ignored in every script.
    std::vector<std::vector<wchar_t>> _wideNames;
};

// For log lines: "file", "folder", "shortcut", "key", "value"; "removed",
// "already absent", "left", "scheduled", "kept".
char const * KindName (ItemKind kind) noexcept;
char const * StateName (ItemState state) noexcept;
