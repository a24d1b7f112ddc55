#pragma once
// Serves WM_NOTIFY for the controls a window or dialog hands it to.
#include <windows.h>

namespace Win
{
    class NotifyHandler
    {
    public:
        virtual ~NotifyHandler () = default;
        // result is preset 0; it goes back to the sender when the call answers true.
        virtual bool OnNotify (NMHDR * hdr, LRESULT & result) = 0;
    };
}
