#pragma once
// The folders that earlier runs made for their copies of this program
// (CloneProcess: "Vantrel-" and 32 hexadecimal digits under the temporary
// folder). Each empties when its clone ends, but stays until the next restart,
// or for ever where nobody may ask for that; a run cut short may also leave a
// whole or a truncated Clone.exe in it. Each run removes those that nothing
// holds any more.
#include <string>

// Pure: "Vantrel-" (letter case ignored) and exactly 32 hexadecimal digits.
bool IsCleanRoomName (char const * name) noexcept;

// Removes every such folder of the temporary folder that holds nothing, or
// only a Clone.exe that nobody holds open (a running clone holds its copy).
// A link is never followed, and never removed: only real folders of that name
// are looked into, and one that holds anything else is left alone. Never throws.
void SweepCleanRooms () noexcept;
