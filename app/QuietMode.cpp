#include "app/QuietMode.h"

#include "uninstall/ExitCode.h"
#include "uninstall/RunAndTell.h"
#include "uninstall/RunLog.h"
#include "uninstall/Uninstaller.h"

DWORD RunQuietMode ()
{
    Uninstaller uninstaller;
    // The completion text or the failure goes to the log.
    RunAndTell (uninstaller, [&] { return uninstaller.RunUnattended (); });
    DWORD const code = UnattendedExitCode (uninstaller.GetEnd (), uninstaller.GetRecord ());
    RunLog::End (uninstaller.GetEnd (), uninstaller.GetRecord (), code);
    return code;
}
