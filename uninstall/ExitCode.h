#pragma once
// How a run ended, and the exit code that deployment tools read from a run
// without windows. A run at the screen always ends with 0.
#include <windows.h>

#include "uninstall/RemovalRecord.h"

enum class RunEnd
{
    Failed,         // a failure ended the sequence, or it never started
    NotInstalled,   // this program's folder is no installation: nothing removed
    Declined,       // the user, or a run without /force, stopped: nothing removed
    CatalogBusy,    // another program kept the catalog's lock: nothing removed
    Completed       // every removal step ran; the record says what remains
};

enum : DWORD
{
    ExitSuccess = 0,
    ExitInvalidCommandLine = ERROR_INVALID_PARAMETER,           // 87
    ExitUnknownProduct = ERROR_UNKNOWN_PRODUCT,                 // 1605
    ExitUserStopped = ERROR_INSTALL_USEREXIT,                   // 1602
    ExitFatal = ERROR_INSTALL_FAILURE,                          // 1603
    ExitAnotherRun = ERROR_INSTALL_ALREADY_RUNNING,             // 1618
    ExitLogFailed = ERROR_INSTALL_LOG_FAILURE,                  // 1622
    ExitRestartNeeded = ERROR_SUCCESS_REBOOT_REQUIRED           // 3010
};

// Pure: the code of a run without windows. Completed: 1603 while anything
// remains that nothing will remove, 3010 when the restart removes the rest, 0
// when nothing remains.
DWORD UnattendedExitCode (RunEnd end, RemovalRecord const & record) noexcept;

// Pure: "completed", "stopped before anything was removed", ...
char const * RunEndName (RunEnd end) noexcept;
