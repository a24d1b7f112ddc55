#pragma once
// Counted references to COM objects of the shell, released when they go away.
#include <unknwn.h>

#include "platform/Handle.h"

namespace Win
{
    template <class Interface>
    struct ComTraits
    {
        using pointer = Interface *;
        static pointer Invalid () noexcept { return nullptr; }
        static void Close (pointer p) noexcept { p->Release (); }
    };

    template <class Interface>
    using ComPtr = Unique<ComTraits<Interface>>;
}
