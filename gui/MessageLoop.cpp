/*
 * Pumps the thread's messages until WM_QUIT, passing each first to an optional modeless dialog,
 * then to an optional accelerator table, and otherwise translating and dispatching it. A file-wide
 * count of active Run calls backs IsRunning. An exception held by the window procedure drains the
 * queue and is thrown again after the loop.
 */
#include "gui/MessageLoop.h"

#include "errors/Exception.h"
#include "gui/ExceptionCarrier.h"

namespace
{
    int runningLoops = 0;

    class RunningLoop
    {
    public:
        RunningLoop () noexcept { ++runningLoops; }
        ~RunningLoop () { --runningLoops; }
        RunningLoop (RunningLoop const &) = delete;
        RunningLoop & operator= (RunningLoop const &) = delete;
    };
}

bool Win::MessageLoop::IsRunning () noexcept
{
    return runningLoops != 0;
}

int Win::MessageLoop::Run ()
{
    MSG msg;
    {
        // Undone on every exit from this block, the throw below included.
        RunningLoop running;
        for (;;)
        {
            BOOL status = ::GetMessageA (&msg, nullptr, 0, 0);
            if (status == 0)
                break;
            if (status == -1)
                throw Win::Exception ("Error in the Windows message loop");
            if (IsExceptionHeld ())
            {
                // The loop ends for an exception: what is still queued before the
                // WM_QUIT is dropped, as if the exception had left the loop.
                RequestLoopEnd ();
                continue;
            }
            if (_dialog != nullptr && ::IsDialogMessageA (_dialog, &msg))
                continue;
            if (_accel != nullptr && ::TranslateAcceleratorA (_accelWin, _accel, &msg))
                continue;
            ::TranslateMessage (&msg);
            ::DispatchMessageA (&msg);
        }
    }
    // The guard's scope has closed, so IsRunning already answers false by the time a held
    // exception comes out here.
    RethrowHeldException ();
    return static_cast<int> (msg.wParam);
}
