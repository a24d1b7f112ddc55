#include "app/InstanceLock.h"

#include "errors/Exception.h"

// Local: the runs of one session, an elevated one included, share it.
char const InstanceLockName [] = "Local\\VantrelUninstaller.Run";
char const AnotherRunText [] =
    "Another run of the Vantrel uninstaller is at work.\n\nPlease wait until it has finished.";

InstanceLock::InstanceLock ()
{
    ::SetLastError (0);
    _mutex.Reset (::CreateMutexA (nullptr, TRUE, InstanceLockName));
    if (!_mutex)
        throw Win::Exception ("Internal error: Cannot create the uninstaller's lock", InstanceLockName);
    // An existing mutex is opened, not taken: another run has it. The system
    // releases it when that run ends, however it ends.
    _held = ::GetLastError () != ERROR_ALREADY_EXISTS;
    ::SetLastError (0);
}
