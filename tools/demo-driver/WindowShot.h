#pragma once
// Captures what a top-level window shows on the screen into a 24-bit .bmp file.
#include <windows.h>

// False when the window has no area or the file cannot be written.
bool SaveWindowShot (HWND window, char const * bmpPath);
