#pragma once
// An icon loaded from the resources in the system's large or small size.
#include <windows.h>

#include "platform/Handle.h"

namespace Win
{
    class IconHolder
    {
    public:
        enum Size { Large, Small };
        // Throws "Internal error: Icon load image failed." when the icon cannot be loaded.
        IconHolder (HINSTANCE inst, UINT id, Size size);
        HICON Get () const noexcept { return _icon.Get (); }

    private:
        IconHandle _icon;
    };
}
