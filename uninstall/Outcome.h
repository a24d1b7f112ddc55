#pragma once
// What the user is told at the end: the completion box, composed from the
// run's record, and the box for a program folder that is no installation.
#include <string>

#include "uninstall/RemovalRecord.h"

// "succesfully removed" when nothing remains that nothing will remove (what
// the system removes at the next restart adds the restart line); otherwise
// the first items that remain, "and N more", and that the product stays listed.
// A folder refused as no folder of ours is named on a line of its own.
std::string OutcomeText (RemovalRecord const & record);

// The box of a run whose program folder no product key and no Uninstall entry names.
std::string NotInstalledText (std::string const & folder);

// How many remaining items the box names before "and N more".
enum { NamedRemainders = 5 };

extern char const CompletionText [];
extern char const NotCompletedText [];      // the remainder box's first lines
extern char const StaysListedText [];       // its last line
