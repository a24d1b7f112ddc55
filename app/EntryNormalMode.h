#pragma once
// Normal mode: the user's uninstaller. One instance per desktop; the main
// window's controller runs the whole uninstall inside the message loop.
#include <windows.h>

// Returns the exit code: the message loop's, or 0 after a reported failure or
// when another instance was brought to the front instead.
int RunNormalMode (HINSTANCE inst, int showCmd);
