#pragma once
// A system-wide named mutex and a scoped hold on it.
#include <windows.h>

#include "platform/Handle.h"

class NamedMutex
{
public:
    // Opens the mutex when another process made it first; not owned.
    explicit NamedMutex (char const * name) noexcept;
    HANDLE GetHandle () const noexcept { return _h.Get (); }

private:
    Win::KernelHandle _h;
};

// Waits at most timeoutMs (INFINITE: without a time-out); an abandoned mutex
// counts as acquired. When the wait fails (no mutex could be made) the holder
// goes on without the lock; when it times out, the caller decides.
class MutexLock
{
public:
    explicit MutexLock (NamedMutex const & mutex, DWORD timeoutMs = INFINITE) noexcept;
    ~MutexLock ();
    MutexLock (MutexLock const &) = delete;
    MutexLock & operator= (MutexLock const &) = delete;

    bool IsOwned () const noexcept { return _owned; }
    // Another holder kept the mutex for the whole wait.
    bool IsTimedOut () const noexcept { return _timedOut; }

private:
    HANDLE _h;
    bool _owned;
    bool _timedOut;
};
