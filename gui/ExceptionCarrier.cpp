#include "gui/ExceptionCarrier.h"

#include <windows.h>

#include "gui/MessageLoop.h"

namespace
{
    // One GUI thread: the held exception and whether its WM_QUIT is on its way.
    std::exception_ptr held;
    bool quitPosted = false;
    int rethrowScopes = 0;
}

Win::RethrowScope::RethrowScope () noexcept
{
    ++rethrowScopes;
}

Win::RethrowScope::~RethrowScope ()
{
    --rethrowScopes;
}

void Win::HoldException (std::exception_ptr e) noexcept
{
    if (!held)
        held = e;
}

bool Win::IsExceptionHeld () noexcept
{
    return static_cast<bool> (held);
}

void Win::RethrowHeldException ()
{
    if (!held)
        return;
    std::exception_ptr e = held;
    held = nullptr;
    quitPosted = false;
    std::rethrow_exception (e);
}

void Win::RequestLoopEnd () noexcept
{
    // Only a running loop consumes the WM_QUIT; one left in the queue would
    // close the next message box at once.
    if (held && !quitPosted && rethrowScopes == 0 && MessageLoop::IsRunning ())
    {
        ::PostQuitMessage (0);
        quitPosted = true;
    }
}
