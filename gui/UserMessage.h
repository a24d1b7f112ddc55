#pragma once
// A window message as a record: number, wParam, lParam and the result that goes
// back to a sender. Private (WM_USER..0x7FFF) and registered messages reach a
// controller in this form; a controller also posts its requests with it.
#include <windows.h>

namespace Win
{
    class UserMessage
    {
    public:
        explicit UserMessage (UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) noexcept
            : _msg (msg), _wParam (wParam), _lParam (lParam)
        {}

        UINT GetMsg () const noexcept { return _msg; }
        WPARAM GetWParam () const noexcept { return _wParam; }
        LPARAM GetLParam () const noexcept { return _lParam; }
        LRESULT GetResult () const noexcept { return _result; }
        void SetResult (LRESULT result) noexcept { _result = result; }

        // PostMessageA to the window.
        bool PostTo (HWND win) const noexcept { return ::PostMessageA (win, _msg, _wParam, _lParam) != FALSE; }

    private:
        UINT _msg;
        WPARAM _wParam;
        LPARAM _lParam;
        LRESULT _result = 0;
    };
}
