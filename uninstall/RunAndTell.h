#pragma once
// One uninstall sequence, and how it ended for whoever started it: the
// completion text when every step has run, else the failure that ended it (a
// quiet one, such as the newer-version box, has been told already). At the
// screen that is a box; where a sink replaces the boxes, a line of the log.
#include <functional>

class Uninstaller;

// run starts the sequence on uninstaller (Run or RunUnattended). Never throws.
void RunAndTell (Uninstaller & uninstaller, std::function<bool ()> const & run) noexcept;
