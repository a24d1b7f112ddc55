#pragma once
// Normal mode: the user's uninstaller, at the screen or, with /quiet, without
// any window. One run at a time; a run at the screen brings another's window
// to the front, the main window's controller runs the whole uninstall inside
// the message loop.
#include <windows.h>

#include "app/CommandLine.h"

// Returns the exit code. At the screen: the message loop's (0); the elevated
// run's, when this run started one; 0 after a reported failure, when elevation
// was declined or impossible, or when another run was found. Without windows:
// the codes of UnattendedExitCode, and 1618 for another run, 1622 for a log
// that cannot be opened, 1602 for a declined and 1603 for an impossible elevation.
// argv: the run time's split of the command line, passed on to an elevated run.
int RunNormalMode (HINSTANCE inst, int showCmd, int argc, char ** argv, CommandLine const & line);
