#pragma once
// Links: junctions, symbolic links, mount points, every reparse point. A walk
// of this program never descends into one, and a link is removed only as
// itself, never what it points to.
//
// Under Wine 8 a directory link made on the Unix side shows with the
// reparse-point attribute, but RemoveDirectoryA and DeleteFileA act on what it
// points to: RemoveDirectoryA on a link to an empty folder removes that folder
// and leaves the link. Opening the link itself (FILE_FLAG_OPEN_REPARSE_POINT)
// opens what it points to as well. So the link is deleted through a handle of
// the link itself, and only when the handle shows a reparse point.
#include <windows.h>

// Pure: the attributes are those of a link.
bool IsLinkAttributes (DWORD attributes) noexcept;
// The path itself is a link (the last element; links above it are not looked at).
bool IsLink (char const * path) noexcept;

// Removes the link itself. False, and nothing removed, when the system opens
// something that is no reparse point in its place, or refuses. The last error is 0 afterwards.
bool RemoveLink (char const * path) noexcept;

// Removes an empty folder: a link as a link (RemoveLink), a folder with
// RemoveDirectoryA. The last error is 0 afterwards.
bool RemoveEmptyFolder (char const * path) noexcept;

// Removes every link in the folder's tree, walking real folders only. True
// when no link is left in it; false also when a folder cannot be listed.
bool RemoveLinksBelow (char const * folder) noexcept;
