/*
 * Loads an icon resource at the size the system metrics give for large or small icons, and throws
 * when loading fails.
 */
#include "gui/IconHolder.h"

#include "errors/Exception.h"

Win::IconHolder::IconHolder (HINSTANCE inst, UINT id, Size size)
{
    int width = ::GetSystemMetrics (size == Large ? SM_CXICON : SM_CXSMICON);
    int height = ::GetSystemMetrics (size == Large ? SM_CYICON : SM_CYSMICON);
    // The loaded handle is handed to the holder first, even when it is null; the check follows.
    _icon.Reset (static_cast<HICON> (::LoadImageA (inst, MAKEINTRESOURCEA (id), IMAGE_ICON, width, height,
                                                   LR_DEFAULTCOLOR)));
    if (!_icon)
        throw Win::Exception ("Internal error: Icon load image failed.");
}
