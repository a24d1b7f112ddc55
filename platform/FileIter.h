#pragma once
// Listings of a folder: every entry (FileIter) or only its sub-folders (FolderIter).
// Each constructor already stands on the first entry.
#include <windows.h>

#include "platform/Handle.h"

class FindListing
{
public:
    bool AtEnd () const noexcept { return _atEnd; }
    char const * GetName () const noexcept { return _data.cFileName; }
    DWORD GetAttributes () const noexcept { return _data.dwFileAttributes; }
    bool IsFolder () const noexcept { return (_data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

protected:
    FindListing () = default;
    // One FindNextFileA; its failure ends the listing.
    bool Next () noexcept;

    bool _atEnd = false;
    Win::FindHandle _find;
    WIN32_FIND_DATAA _data = {};
};

class FileIter : public FindListing
{
public:
    // A pattern that matches nothing gives an empty listing; any other failure raises.
    explicit FileIter (char const * pattern);
    void Advance () noexcept { Next (); }
};

class FolderIter : public FindListing
{
public:
    // Every failure to start the listing raises, a missing folder included.
    explicit FolderIter (char const * pattern);
    void Advance () noexcept;
};
