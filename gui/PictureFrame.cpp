/*
 * Loads a bitmap resource, stretches it with HALFTONE into a new bitmap of the requested size, and
 * puts it into a dialog's SS_BITMAP static. The bitmap is placed as a square centred in a frame
 * converted from dialog units to pixels. Attach must run before Show. Show sizes the square with
 * Side and keeps both the new bitmap and the first one the control hands back.
 */
#include "gui/PictureFrame.h"

#include <utility>

namespace
{
    // Walks the direct children in z-order and returns the first whose class is Static, compared
    // without case, and whose style type is SS_BITMAP; null when there is none.
    HWND FindBitmapStatic (HWND dialog) noexcept
    {
        for (HWND child = ::GetWindow (dialog, GW_CHILD); child != nullptr;
             child = ::GetWindow (child, GW_HWNDNEXT))
        {
            char name [16] = "";
            ::GetClassNameA (child, name, sizeof (name));
            LONG_PTR style = ::GetWindowLongPtrA (child, GWL_STYLE);
            if (::lstrcmpiA (name, "Static") == 0 && (style & SS_TYPEMASK) == SS_BITMAP)
                return child;
        }
        return nullptr;
    }

    // Memory device contexts, released by destruction.
    struct MemoryDc
    {
        explicit MemoryDc (HDC like) noexcept : h (::CreateCompatibleDC (like)) {}
        ~MemoryDc () { if (h != nullptr) ::DeleteDC (h); }
        MemoryDc (MemoryDc const &) = delete;
        MemoryDc & operator= (MemoryDc const &) = delete;
        HDC h;
    };

    // Puts an object into a DC and restores the previous one on destruction, so each bitmap leaves
    // its DC before the DCs are deleted.
    struct Selection
    {
        Selection (HDC dc, HGDIOBJ obj) noexcept : dc (dc), old (::SelectObject (dc, obj)) {}
        ~Selection () { ::SelectObject (dc, old); }
        Selection (Selection const &) = delete;
        Selection & operator= (Selection const &) = delete;
        HDC dc;
        HGDIOBJ old;
    };
}

Win::BitmapHandle Win::LoadScaledBitmap (HINSTANCE inst, UINT id, int width, int height) noexcept
{
    BitmapHandle source (static_cast<HBITMAP> (
        ::LoadImageA (inst, MAKEINTRESOURCEA (id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    BITMAP info = {};
    if (!source || ::GetObjectA (source.Get (), sizeof (info), &info) == 0)
        return BitmapHandle ();
    HDC screen = ::GetDC (nullptr);
    // Made from the screen DC rather than a memory DC, so it takes the screen's colour format
    // instead of a memory DC's monochrome default.
    BitmapHandle scaled (::CreateCompatibleBitmap (screen, width, height));
    {
        MemoryDc from (screen);
        MemoryDc to (screen);
        if (scaled && from.h != nullptr && to.h != nullptr)
        {
            Selection fromPicture (from.h, source.Get ());
            Selection toPicture (to.h, scaled.Get ());
            // HALFTONE averages the source pixels that fall on one target pixel;
            // the brush origin has to be set again after choosing it.
            ::SetStretchBltMode (to.h, HALFTONE);
            ::SetBrushOrgEx (to.h, 0, 0, nullptr);
            // Stretches the whole source, for example 256 by 256 pixels, onto width by height; a
            // failed copy leaves a null result.
            if (!::StretchBlt (to.h, 0, 0, width, height, from.h, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY))
                scaled.Reset ();
        }
        else
        {
            scaled.Reset ();
        }
    }
    ::ReleaseDC (nullptr, screen);
    ::SetLastError (0);
    return scaled;
}

bool Win::PictureFrame::Attach (HWND dialog, RECT const & frameUnits) noexcept
{
    _control = FindBitmapStatic (dialog);
    _frame = frameUnits;
    // MapDialogRect turns dialog units into client pixels by the dialog's font; if it fails, the
    // control is dropped and Attach answers false.
    if (_control != nullptr && !::MapDialogRect (dialog, &_frame))
        _control = nullptr;
    ::SetLastError (0);
    return _control != nullptr;
}

int Win::PictureFrame::Side () const noexcept
{
    int width = _frame.right - _frame.left;
    int height = _frame.bottom - _frame.top;
    // The shorter side wins: a frame 200 pixels wide and 150 high gives 150.
    return width < height ? width : height;
}

void Win::PictureFrame::Show (HINSTANCE inst, UINT bitmapId) noexcept
{
    if (_control == nullptr)
        return;
    int side = Side ();
    BitmapHandle picture = LoadScaledBitmap (inst, bitmapId, side, side);
    if (!picture)
        return;
    // The control does not delete a bitmap that it is given, nor the one it loaded
    // from the template when that one is replaced: both are this object's.
    HBITMAP old = reinterpret_cast<HBITMAP> (
        ::SendMessageA (_control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM> (picture.Get ())));
    if (old != nullptr && old != picture.Get () && !_fromTemplate)
        _fromTemplate.Reset (old);
    _shown = std::move (picture);
    // Centres the square: for a frame from 0 to 200 across and 0 to 150 down, with side 150, left
    // is 25 and top is 0.
    int left = _frame.left + (_frame.right - _frame.left - side) / 2;
    int top = _frame.top + (_frame.bottom - _frame.top - side) / 2;
    ::SetWindowPos (_control, nullptr, left, top, side, side, SWP_NOZORDER | SWP_NOACTIVATE);
}
