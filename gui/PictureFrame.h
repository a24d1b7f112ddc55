#pragma once
// A dialog's picture (a static control with SS_BITMAP) made to fill its frame at
// any DPI: the template's bitmap is shown at its own pixel size, while the frame,
// in dialog units, grows with the dialog's font.
#include <windows.h>

#include "platform/Handle.h"

namespace Win
{
    // A bitmap resource drawn at a given size; smoothed (HALFTONE) when made smaller.
    // Null when the resource or the drawing fails.
    BitmapHandle LoadScaledBitmap (HINSTANCE inst, UINT id, int width, int height) noexcept;

    class PictureFrame
    {
    public:
        // Takes the first SS_BITMAP static of the dialog and its frame, given in
        // dialog units; false when the dialog has no such control.
        bool Attach (HWND dialog, RECT const & frameUnits) noexcept;

        // The side of the largest square that fits the frame, in pixels.
        int Side () const noexcept;
        // Shows the bitmap resource at that size, centred in the frame. Nothing
        // changes when the picture cannot be made.
        void Show (HINSTANCE inst, UINT bitmapId) noexcept;

    private:
        HWND _control = nullptr;
        RECT _frame = {};               // in the dialog's client pixels
        BitmapHandle _shown;
        BitmapHandle _fromTemplate;     // what the control had loaded: handed back by STM_SETIMAGE
    };
}
