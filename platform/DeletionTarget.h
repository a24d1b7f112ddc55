#pragma once
// Where a deletion by path may go. A path read from the registry is only text:
// relative forms ("Catalog", ".", "C:x", "\x") depend on the current folder or
// drive, and dot segments ("C:\x\..") can climb to a root. The deletion is made
// on the canonical full path, and only after that path has passed the refusals.
#include <string>
#include <vector>

// Fills target with the canonical full form of path (long names, no dot
// segments, no trailing separator) and tells whether it may be deleted.
// Refused: a path that is not drive-absolute ("X:\...") or UNC; a wildcard; a
// bare root; the system's own folders and every folder above one of them.
// Never throws; the thread's last error is left to the caller.
bool ResolveDeletionTarget (char const * path, std::string & target) noexcept;

// The system's own folders in canonical form: the Windows and system folders,
// both Program Files, ProgramData, the shared (Public) profile, the profiles
// root, the user's profile, Desktop and Documents (own and shared). Folders
// the system cannot tell are left out. The shell is asked once per process,
// at the first use (here or by ResolveDeletionTarget); each canonical form is
// made once, and ResolveDeletionTarget makes only those of the folders at
// least as deep as its target. May throw std::bad_alloc.
std::vector<std::string> SystemFolders ();
