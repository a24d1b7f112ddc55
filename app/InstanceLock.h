#pragma once
// One uninstall at a time in a session: every run that may remove something
// holds a named mutex for its whole life. A run at the screen also finds the
// other run's window; a run without windows has none, so the mutex is what
// tells both kinds of run that another one is at work.
#include "platform/Handle.h"

class InstanceLock
{
public:
    // Takes the lock. Raises when the system cannot make the mutex.
    InstanceLock ();
    // False: another run holds it.
    bool IsHeld () const noexcept { return _held; }

private:
    Win::KernelHandle _mutex;
    bool _held = false;
};

extern char const InstanceLockName [];
extern char const AnotherRunText [];
