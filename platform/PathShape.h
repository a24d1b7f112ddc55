#pragma once
// What a path's text says about where it points. Pure string logic, no system
// call: the same text can mean different places depending on the current
// folder and the current drive, and these tests tell such texts apart.
#include <string>

enum class PathShape
{
    Empty,
    Relative,           // "Catalog", ".", "..": below the current folder
    DriveRelative,      // "C:x", "C:.": below the current folder of that drive
    Rooted,             // "\x": below the root of the current drive
    DriveAbsolute,      // "C:\x"
    Unc,                // "\\server\share\x"
    Device              // "\\?\..." and "\\.\...": no parsing by the system at all
};

PathShape ClassifyPath (char const * path) noexcept;
// Drive-absolute or UNC: the same place whatever the current folder and drive.
bool IsAbsolutePath (char const * path) noexcept;

// "", "\", "C:", "C:\", "\\server", "\\server\share", with any trailing separators.
bool IsBareRoot (char const * path) noexcept;

// The shell expands these in the source list of its file operations.
bool HasWildcard (char const * path) noexcept;

// True when path names folder itself or one of the folders that hold it, so
// deleting path would delete folder. Both are full paths; letter case of the
// ASCII letters is ignored, trailing separators too.
bool IsSameOrAbove (std::string const & path, std::string const & folder) noexcept;

// How many separators a path's text holds, trailing ones left out. A path is
// never the same as or above a folder whose text holds fewer: IsSameOrAbove
// (path, folder) implies PathDepth (path) <= PathDepth (folder).
std::size_t PathDepth (std::string const & path) noexcept;
