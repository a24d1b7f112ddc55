/*
 * Drives the main window. Creation makes the window the owner of every message box, sets their
 * caption and posts UM_UNINSTALL to itself, so the uninstall runs from the message loop once
 * creation has finished. That message's handler runs the whole sequence, logs its end with exit
 * code 0 and posts WM_CLOSE; destruction then ends the message loop.
 */
#include "uninstall/UninstallController.h"

#include "errors/Exception.h"
#include "errors/MessageOutput.h"
#include "gui/UserMessage.h"
#include "uninstall/RunAndTell.h"
#include "uninstall/RunLog.h"
#include "uninstall/Uninstaller.h"

namespace
{
    char const Caption [] = "Vantrel Uninstaller";
}

bool UninstallController::OnCreate (CREATESTRUCTA const *, bool & success)
{
    try
    {
        MessageOutput::SetOwner (_h);
        MessageOutput::SetCaption (Caption);
        MessageOutput::SetForeground (true);
        Win::UserMessage (UM_UNINSTALL).PostTo (_h);
        success = true;
    }
    catch (Win::Exception e)
    {
        MessageOutput::DisplayException (e);
        success = false;
    }
    catch (...)
    {
        ::SetLastError (0);
        MessageOutput::Display ("Initialization -- Unknown Error", MB_ICONHAND);
        success = false;
    }
    // Always reports the message as handled; whether creation succeeded goes back through success.
    return true;
}

bool UninstallController::OnDestroy ()
{
    ::PostQuitMessage (0);
    return true;
}

bool UninstallController::OnUserMessage (Win::UserMessage & msg)
{
    if (msg.GetMsg () != UM_UNINSTALL)
        return false;
    RunUninstall ();
    msg.SetResult (0);
    return true;
}

void UninstallController::RunUninstall ()
{
    Uninstaller uninstaller;
    RunAndTell (uninstaller, [&] { return uninstaller.Run (_h); });
    // A run at the screen ends with exit code 0, whatever remains.
    RunLog::End (uninstaller.GetEnd (), uninstaller.GetRecord (), ExitSuccess);
    Win::UserMessage (WM_CLOSE).PostTo (_h);
}
