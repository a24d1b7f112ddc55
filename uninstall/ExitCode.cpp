/*
 * Maps how a run ended to its unattended exit code and to a text for it. Failed, and any value
 * outside the enum, falls out of each switch to ExitFatal or "failed".
 */
#include "uninstall/ExitCode.h"

DWORD UnattendedExitCode (RunEnd end, RemovalRecord const & record) noexcept
{
    switch (end)
    {
    case RunEnd::NotInstalled:
        return ExitUnknownProduct;
    case RunEnd::Declined:
        return ExitUserStopped;
    case RunEnd::CatalogBusy:
        return ExitAnotherRun;
    case RunEnd::Completed:
        // Left outranks Scheduled: a record holding both gives 1603, not 3010.
        if (record.Has (ItemState::Left))
            return ExitFatal;
        return record.Has (ItemState::Scheduled) ? ExitRestartNeeded : ExitSuccess;
    case RunEnd::Failed:
        break;
    }
    return ExitFatal;
}

char const * RunEndName (RunEnd end) noexcept
{
    switch (end)
    {
    case RunEnd::NotInstalled: return "not installed in this folder; nothing removed";
    case RunEnd::Declined: return "stopped before anything was removed";
    case RunEnd::CatalogBusy: return "the project catalog is in use; nothing removed";
    case RunEnd::Completed: return "completed";
    case RunEnd::Failed: break;
    }
    return "failed";
}
