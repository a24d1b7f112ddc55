/*
 * Centers a window on the desktop while keeping its size.
 */
#include "gui/CenterOnDesktop.h"

POINT Win::CenteredOrigin (LONG desktopRight, LONG desktopBottom, LONG width, LONG height) noexcept
{
    POINT origin;
    // Only the desktop's right and bottom edges are used, which assumes the desktop starts at 0,0.
    // A 1920 wide desktop and a 500 wide window give x = 710.
    origin.x = (desktopRight - width) / 2;
    origin.y = (desktopBottom - height) / 2;
    return origin;
}

void Win::CenterOnDesktop (HWND win)
{
    RECT desktop;
    RECT rect;
    ::GetWindowRect (::GetDesktopWindow (), &desktop);
    ::GetWindowRect (win, &rect);
    LONG width = rect.right - rect.left;
    LONG height = rect.bottom - rect.top;
    POINT origin = CenteredOrigin (desktop.right, desktop.bottom, width, height);
    ::MoveWindow (win, origin.x, origin.y, width, height, FALSE);
}
