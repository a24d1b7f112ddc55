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

// Waits without a time-out; an abandoned mutex counts as acquired. When the
// wait fails (no mutex could be made) the holder goes on without the lock.
class MutexLock
{
public:
    explicit MutexLock (NamedMutex const & mutex) noexcept;
    ~MutexLock ();
    MutexLock (MutexLock const &) = delete;
    MutexLock & operator= (MutexLock const &) = delete;

    bool IsOwned () const noexcept { return _owned; }

private:
    HANDLE _h;
    bool _owned;
};
