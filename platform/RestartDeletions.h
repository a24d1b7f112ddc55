#pragma once
// The system's own list of what it deletes at the next restart: the Session
// Manager's PendingFileRenameOperations, where MoveFileEx with
// MOVEFILE_DELAY_UNTIL_REBOOT puts its requests. Only an administrator can
// add to it; anybody can read it.
#include <string>
#include <vector>

// The paths the system will delete (renames left out), "\??\" dropped, in the
// order of the list. Empty when there is no list or it cannot be read. May
// throw std::bad_alloc.
std::vector<std::string> PendingRestartDeletions ();

// The list's text split into its deletions, each converted to the ANSI code
// page: pairs of source and target, each ended by a zero; an empty target asks
// for a deletion, an empty source ends the list. May throw std::bad_alloc.
std::vector<std::string> ParseRestartDeletions (wchar_t const * text, std::size_t length);

// Whether path is on the list, letter case ignored as the file system ignores it.
bool IsListed (std::vector<std::string> const & list, std::string const & path);
