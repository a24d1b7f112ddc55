#pragma once
// The thread's message loop.
#include <windows.h>

namespace Win
{
    class MessageLoop
    {
    public:
        MessageLoop () = default;
        MessageLoop (MessageLoop const &) = delete;
        MessageLoop & operator= (MessageLoop const &) = delete;

        // A modeless dialog whose keyboard messages go to IsDialogMessageA.
        void SetDialog (HWND dlg) noexcept { _dialog = dlg; }
        void SetAccelerator (HWND win, HACCEL table) noexcept { _accelWin = win; _accel = table; }

        // Runs until WM_QUIT and returns the code given to PostQuitMessage.
        // An exception that a controller operation let escape while the loop
        // ran ends the loop and comes out of here, as it was thrown.
        int Run ();

        // True while some Run is on the stack of this thread.
        static bool IsRunning () noexcept;

    private:
        HWND _dialog = nullptr;
        HWND _accelWin = nullptr;
        HACCEL _accel = nullptr;
    };
}
