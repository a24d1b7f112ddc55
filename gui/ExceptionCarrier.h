#pragma once
// Carries an exception across the system's callback frames. A window or dialog
// procedure must not let an exception unwind through the system's code (on x64
// Windows it is swallowed or ends the process). So the framework's procedures
// catch what a controller lets escape, hold it here and end the message loop;
// MessageLoop::Run, WindowMaker::Create and Dialog::RunModal rethrow it once the
// system call has returned, so the caller sees exactly the original exception.
#include <exception>

namespace Win
{
    // Keeps the first exception held; later ones are dropped until it is rethrown.
    void HoldException (std::exception_ptr e) noexcept;
    bool IsExceptionHeld () noexcept;
    // Throws the held exception (and forgets it); nothing when none is held.
    void RethrowHeldException ();
    // Asks the running message loop to end for the held exception (once).
    void RequestLoopEnd () noexcept;

    // Around a system call whose caller rethrows a held exception as soon as the
    // call returns (window creation): the loop is not asked to end meanwhile.
    class RethrowScope
    {
    public:
        RethrowScope () noexcept;
        ~RethrowScope ();
        RethrowScope (RethrowScope const &) = delete;
        RethrowScope & operator= (RethrowScope const &) = delete;
    };
}
