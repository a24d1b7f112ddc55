#include "uninstall/RemovalRecord.h"

#include "platform/PathName.h"

namespace
{
    bool IsGone (ItemState state)
    {
        return state == ItemState::Removed || state == ItemState::AlreadyAbsent;
    }
}

void RemovalRecord::Add (ItemKind kind, std::string const & name, ItemState state, DWORD error)
{
    for (RemovalItem & item : _items)
    {
        if (item.kind != kind || !IsSamePath (item.name, name))
            continue;
        item.state = state;
        if (error != 0 || IsGone (state))
            item.error = error;
        return;
    }
    _items.push_back ({ kind, name, state, error });
}

void RemovalRecord::Recheck (ItemKind kind, std::string const & name, bool present)
{
    RemovalItem const * item = Find (kind, name);
    ItemState const was = item != nullptr ? item->state : ItemState::AlreadyAbsent;
    if (was == ItemState::Kept || was == ItemState::Scheduled)
        return;
    if (present)
        Add (kind, name, ItemState::Left);
    else if (was == ItemState::Left)
        Add (kind, name, ItemState::Removed);
}

RemovalItem const * RemovalRecord::Find (ItemKind kind, std::string const & name) const
{
    for (RemovalItem const & item : _items)
    {
        if (item.kind == kind && IsSamePath (item.name, name))
            return &item;
    }
    return nullptr;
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
    }
    return "";
}
