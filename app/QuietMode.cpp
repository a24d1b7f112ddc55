#include "app/QuietMode.h"

#include "errors/Exception.h"
#include "errors/MessageOutput.h"
#include "uninstall/ExitCode.h"
#include "uninstall/RunLog.h"
#include "uninstall/Uninstaller.h"

DWORD RunQuietMode ()
{
    Uninstaller uninstaller;
    try
    {
        if (uninstaller.RunUnattended ())
            MessageOutput::Display (uninstaller.GetCompletionText ().c_str (), MB_ICONASTERISK);
    }
    catch (Win::Exception e)
    {
        // The failure that ended the sequence goes to the log.
        MessageOutput::DisplayException (e);
    }
    catch (...)
    {
        ::SetLastError (0);
        MessageOutput::Display ("Internal error: Unknown exception", MB_ICONHAND);
    }
    DWORD const code = UnattendedExitCode (uninstaller.GetEnd (), uninstaller.GetRecord ());
    RunLog::End (uninstaller.GetEnd (), uninstaller.GetRecord (), code);
    return code;
}
