#pragma once
// The Windows versions the program runs on: every Windows 95/98/Me, and
// Windows NT 4 or later.
#include <windows.h>

// Pure: decides from the system's version record.
bool IsSupportedWindows (OSVERSIONINFOA const & version) noexcept;

// Asks the system for its version. False when the program must end at once:
// the query failed (nothing shown) or the version is refused (a box says so).
bool PassVersionGate () noexcept;
