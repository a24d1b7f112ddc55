#pragma once
// What WM_DRAWITEM gives a control's owner: the device context and the item.
#include <windows.h>

namespace Win
{
    class DrawItemContext
    {
    public:
        explicit DrawItemContext (DRAWITEMSTRUCT & item) noexcept : _dc (item.hDC), _item (item) {}
        HDC GetDc () const noexcept { return _dc; }
        DRAWITEMSTRUCT & GetItem () const noexcept { return _item; }

    private:
        HDC _dc;
        DRAWITEMSTRUCT & _item;
    };
}
