#pragma once
// Normal mode: the user's uninstaller. One instance per desktop; the main
// window's controller runs the whole uninstall inside the message loop.
#include <windows.h>

// Returns the exit code: the message loop's; the elevated run's, when this run
// started one; or 0 after a reported failure, when elevation was declined or
// impossible, or when another instance was brought to the front instead.
// argv: the run time's split of the command line, passed on to an elevated run.
int RunNormalMode (HINSTANCE inst, int showCmd, int argc, char ** argv);
