#pragma once
// What the file step could not remove (a file another program holds open cannot
// be deleted) is handed to the system for removal at the next restart, and the
// completion box says so.
#include <string>
#include <vector>

// The items still on disk under one installed folder, in the order in which they
// are to go: every file first, then the folders, each after everything inside it.
// What may not go at the restart is kept apart: links (a walk never follows
// one, and the restart might), and a folder that failed the deletion's own
// checks (ResolveDeletionTarget), with nothing looked at inside it. A folder
// that holds a kept item is not among the folders: it cannot become empty.
struct Leftovers
{
    std::string root;                   // the installed folder that holds them, canonical when it passed the checks
    std::vector<std::string> files;
    std::vector<std::string> folders;
    std::vector<std::string> kept;

    bool IsEmpty () const { return files.empty () && folders.empty () && kept.empty (); }
};

// The listed program files (the uninstaller's own file aside, the clone deletes it)
// and the three sub-folders, each sub-folder only when it holds nothing besides
// its listed files; then the program folder itself, when anything else remains and
// it holds nothing besides such items and the uninstaller. A sub-folder that is
// a link is kept, and so is every item found when the program folder fails the
// deletion's checks. Raises when a folder cannot be listed.
Leftovers FindProgramLeftovers (std::string const & programPath);
// Everything still in the catalog folder, which is deleted as a whole, and the
// folder itself; links kept, never looked into. A catalog folder that fails the
// deletion's checks, or is itself a link, is kept whole. Raises when a folder
// cannot be listed.
Leftovers FindCatalogLeftovers (std::string const & catalogPath);

// Hands each file and folder to the system for removal at the next restart, in
// order (the kept items never); false at the first request the system refuses.
bool ScheduleAtRestart (Leftovers const & leftovers) noexcept;

// Looks at the program folder and the catalog folder after the file step and
// asks the system to remove what remains at the next restart. What it could
// not hand over is found by the check of what remains, which reads the
// system's own list. Never throws.
void ScheduleLeftovers () noexcept;

extern char const LeftoversScheduledText [];
extern char const LeftoversRefusedText [];      // followed by the folder and "."
