#pragma once
// The clone runs from the temporary folder, where anybody may drop a DLL: load
// DLLs from the system folder only, wherever the system lets us say so.
void HardenDllSearch () noexcept;
