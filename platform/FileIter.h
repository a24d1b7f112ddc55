#pragma once
// Listings of a folder: every entry (FileIter) or only its sub-folders (FolderIter).
// Each constructor already stands on the first entry.
#include <windows.h>

#include "platform/Handle.h"

// The listing is made with the wide calls and each name is converted to the
// ANSI code page here: WIN32_FIND_DATAA holds a name in MAX_PATH bytes, and
// under a UTF-8 code page a name of MAX_PATH characters takes up to three
// times as many, so the ANSI calls would cut it.
class FindListing
{
public:
    bool AtEnd () const noexcept { return _atEnd; }
    char const * GetName () const noexcept { return _name; }
    DWORD GetAttributes () const noexcept { return _data.dwFileAttributes; }
    bool IsFolder () const noexcept { return (_data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    // A junction, symbolic link, mount point or any other reparse point (Link.h).
    bool IsLink () const noexcept { return (_data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }

protected:
    FindListing () = default;
    // FindFirstFileW on the pattern; false, with the system's last error, when it fails.
    bool First (char const * pattern);
    // One FindNextFileW; its failure ends the listing.
    bool Next () noexcept;

    bool _atEnd = false;
    Win::FindHandle _find;
    WIN32_FIND_DATAW _data = {};

private:
    void TakeName () noexcept;

    // Every UTF-16 unit of a name takes at most three bytes in any ANSI code page.
    char _name [MAX_PATH * 3 + 1] = {};
};

class FileIter : public FindListing
{
public:
    // A pattern that matches nothing gives an empty listing; any other failure raises.
    explicit FileIter (char const * pattern);
    void Advance () noexcept { Next (); }
};

// Every entry but "." and "..", wherever the system lists them: the walks
// that must see every link, whatever its name.
class EntryIter : public FindListing
{
public:
    // A pattern that matches nothing gives an empty listing; any other failure raises "Cannot list files.".
    explicit EntryIter (char const * pattern);
    void Advance () noexcept;

private:
    void PassDotEntries () noexcept;
};

class FolderIter : public FindListing
{
public:
    // Every failure to start the listing raises, a missing folder included.
    explicit FolderIter (char const * pattern);
    void Advance () noexcept;
};
