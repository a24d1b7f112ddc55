#pragma once
// Folder functions shared by the removal steps.
#include "platform/FilePath.h"

// No entries besides "." and "..": sub-folders whose names begin with two dots
// are not counted, nor files whose names begin with a dot.
// A folder that cannot be listed raises "Cannot list folders.".
bool IsFolderEmpty (FilePath const & folder);

// Silently deletes each listed file of the folder; names is null-terminated.
void DeleteListedFiles (char const * const * names, FilePath const & folder) noexcept;
