/*
 * Wraps a named mutex and a scoped wait on it that releases the mutex only when the wait acquired
 * it.
 */
#include "catalog/NamedMutex.h"

NamedMutex::NamedMutex (char const * name) noexcept
    : _h (::CreateMutexA (nullptr, FALSE, name))
{
    // ERROR_ALREADY_EXISTS only says that another process made it first.
    ::SetLastError (0);
}

MutexLock::MutexLock (NamedMutex const & mutex, DWORD timeoutMs) noexcept
    : _h (mutex.GetHandle ())
{
    DWORD result = ::WaitForSingleObject (_h, timeoutMs);
    // A failed wait leaves both flags false, so the holder proceeds unlocked and the destructor
    // releases nothing.
    _owned = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
    _timedOut = result == WAIT_TIMEOUT;
    if (!_owned)
        ::SetLastError (0);
}

MutexLock::~MutexLock ()
{
    if (_owned)
        ::ReleaseMutex (_h);
}
