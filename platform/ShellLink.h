#pragma once
// Reading a shortcut (.lnk) file. COM must be initialised on the calling thread.
#include <string>

// The target path stored in the shortcut, as written (environment strings
// expanded), without resolving the link: the target may be gone already.
// False when the file cannot be read as a shortcut or holds no path.
bool ReadShortcutTarget (char const * linkPath, std::string & target) noexcept;
