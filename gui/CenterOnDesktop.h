#pragma once
#include <windows.h>

namespace Win
{
    // Moves the window to the middle of the desktop (no repaint).
    void CenterOnDesktop (HWND win);
    // Where a window of this size goes on a desktop whose right and bottom edges
    // are given: halves rounded toward zero, so an oversize window may go negative.
    POINT CenteredOrigin (LONG desktopRight, LONG desktopBottom, LONG width, LONG height) noexcept;
}
