/*
 * Keeps one run's items in two parallel vectors, _items and _wideNames, which Put always extends
 * together, so position i names the same item in both. Every look-up goes through IndexOf, a
 * linear scan that matches the kind and then the name, ignoring letter case, over UTF-16. Add and
 * Recheck convert the name once and pass it on to Put. The queries read _items in the order the
 * items were first recorded.
 */
#include "uninstall/RemovalRecord.h"

#include "platform/AnsiText.h"

namespace
{
    // Removed and AlreadyAbsent: a new state of either clears the error code recorded before.
    bool IsGone (ItemState state)
    {
        return state == ItemState::Removed || state == ItemState::AlreadyAbsent;
    }
}

long RemovalRecord::IndexOf (ItemKind kind, std::string const & name, std::vector<wchar_t> const & wide) const
{
    for (std::size_t i = 0; i < _items.size (); ++i)
    {
        if (_items [i].kind != kind)
            continue;
        std::vector<wchar_t> const & other = _wideNames [i];
        // When either name has no UTF-16 form, the bytes are compared as they stand, with letter
        // case counting. Otherwise CompareStringOrdinal with TRUE ignores case, and each length
        // leaves out the vector's last element. The empty check keeps size () - 1 from going below
        // zero.
        bool const same = wide.empty () || other.empty ()
                              ? _items [i].name == name
                              : ::CompareStringOrdinal (wide.data (), static_cast<int> (wide.size () - 1), other.data (),
                                                        static_cast<int> (other.size () - 1), TRUE) == CSTR_EQUAL;
        if (same)
            return static_cast<long> (i);
    }
    return -1;
}

void RemovalRecord::Put (long at, ItemKind kind, std::string const & name, std::vector<wchar_t> && wide,
                         ItemState state, DWORD error)
{
    // For a new item, both vectors grow together.
    if (at < 0)
    {
        _items.push_back ({ kind, name, state, error });
        _wideNames.push_back (std::move (wide));
        return;
    }
    RemovalItem & item = _items [static_cast<std::size_t> (at)];
    item.state = state;
    // The state is always replaced, but the code only when a new one is given or the item is gone.
    // For example, Left with code 5 and then Left with 0 keeps 5; a later Removed with 0 clears it
    // to 0.
    if (error != 0 || IsGone (state))
        item.error = error;
}

void RemovalRecord::Add (ItemKind kind, std::string const & name, ItemState state, DWORD error)
{
    // The name is converted once and moved into Put, which keeps it only when the item is new.
    std::vector<wchar_t> wide = ToWide (name.c_str ());
    Put (IndexOf (kind, name, wide), kind, name, std::move (wide), state, error);
}

void RemovalRecord::Recheck (ItemKind kind, std::string const & name, bool present)
{
    // One look-up: the check of what remains rechecks every item of the record.
    std::vector<wchar_t> wide = ToWide (name.c_str ());
    long const at = IndexOf (kind, name, wide);
    // An item that was never recorded counts as absent: if it is gone it adds nothing, and if it
    // is present it is added as Left.
    ItemState const was = at >= 0 ? _items [static_cast<std::size_t> (at)].state : ItemState::AlreadyAbsent;
    // A second look never changes these three states.
    if (was == ItemState::Kept || was == ItemState::Refused || was == ItemState::Scheduled)
        return;
    // Only Left turns into Removed when the item is gone; Removed and AlreadyAbsent stay as they
    // were.
    if (present)
        Put (at, kind, name, std::move (wide), ItemState::Left, 0);
    else if (was == ItemState::Left)
        Put (at, kind, name, std::move (wide), ItemState::Removed, 0);
}

RemovalItem const * RemovalRecord::Find (ItemKind kind, std::string const & name) const
{
    long const at = IndexOf (kind, name, ToWide (name.c_str ()));
    // The pointer points into the vector and stays valid only until the next Add that appends an
    // item.
    return at < 0 ? nullptr : &_items [static_cast<std::size_t> (at)];
}

std::vector<RemovalItem> RemovalRecord::InState (ItemState state) const
{
    std::vector<RemovalItem> items;
    for (RemovalItem const & item : _items)
    {
        if (item.state == state)
            items.push_back (item);
    }
    return items;
}

bool RemovalRecord::Has (ItemState state) const noexcept
{
    for (RemovalItem const & item : _items)
    {
        if (item.state == state)
            return true;
    }
    return false;
}

char const * KindName (ItemKind kind) noexcept
{
    switch (kind)
    {
    case ItemKind::File: return "file";
    case ItemKind::Folder: return "folder";
    case ItemKind::Shortcut: return "shortcut";
    case ItemKind::RegistryKey: return "key";
    case ItemKind::RegistryValue: return "value";
    }
    // A value outside the enumeration gets an empty name.
    return "";
}

char const * StateName (ItemState state) noexcept
{
    switch (state)
    {
    case ItemState::Removed: return "removed";
    case ItemState::AlreadyAbsent: return "already absent";
    case ItemState::Left: return "left";
    case ItemState::Scheduled: return "scheduled";
    case ItemState::Kept: return "kept";
    case ItemState::Refused: return "refused";
    }
    return "";
}
