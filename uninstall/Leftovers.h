#pragma once
// What the file step could not remove (a file another program holds open cannot
// be deleted) is handed to the system for removal at the next restart, and the
// completion box says so.
#include <string>
#include <vector>

// The items still on disk under one installed folder, in the order in which they
// are to go: every file first, then the folders, each after everything inside it.
struct Leftovers
{
    std::string root;                   // the installed folder that holds them
    std::vector<std::string> files;
    std::vector<std::string> folders;

    bool IsEmpty () const { return files.empty () && folders.empty (); }
};

// The listed program files (the uninstaller's own file aside, the clone deletes it)
// and the three sub-folders, each sub-folder only when it holds nothing besides
// its listed files; then the program folder itself, when anything else remains and
// it holds nothing besides such items and the uninstaller. Raises when a folder
// cannot be listed.
Leftovers FindProgramLeftovers (std::string const & programPath);
// Everything still in the catalog folder, which is deleted as a whole, and the
// folder itself. Raises when a folder cannot be listed.
Leftovers FindCatalogLeftovers (std::string const & catalogPath);

// Hands each item to the system for removal at the next restart, in order; false
// at the first request the system refuses.
bool ScheduleAtRestart (Leftovers const & leftovers) noexcept;

// The line the completion box adds: empty when nothing remained; one line per
// folder whose leftovers could not be scheduled; otherwise the restart line.
std::string LeftoverNote (bool scheduled, std::vector<std::string> const & refusedRoots);

// Looks at the program folder and the catalog folder after the file step and
// schedules what remains. Returns the note for the completion box. Never throws;
// what cannot be found out adds nothing to the note.
std::string ScheduleLeftovers () noexcept;

extern char const LeftoversScheduledText [];
extern char const LeftoversRefusedText [];      // followed by the folder and "."
