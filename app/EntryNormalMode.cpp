#include "app/EntryNormalMode.h"

#include "resources/resource.h"
#include "app/Elevation.h"
#include "app/EntryHandlers.h"
#include "errors/Exception.h"
#include "gui/MessageLoop.h"
#include "errors/MessageOutput.h"
#include "gui/WinController.h"
#include "gui/WindowClassMaker.h"
#include "gui/WindowMaker.h"
#include "uninstall/UninstallController.h"

namespace
{
    char const MainCaption [] = "Vantrel Uninstaller";

    // Everything built here is destroyed, in reverse order, before a catch clause
    // of the caller shows its box; the main window itself is left to the system.
    int RunMainWindow (HINSTANCE inst, int showCmd, int argc, char ** argv)
    {
        Win::WindowClassMaker classMaker (IDS_CLASS_NAME, inst, IDI_UNINSTALL, &Win::WindowProcedure);
        if (HWND existing = classMaker.FindExisting ())
        {
            // The other instance's dialog (its last active pop-up) comes to the front.
            ::SetForegroundWindow (existing);
            ::ShowWindow (existing, SW_RESTORE);
            return 0;
        }
        // Before any window of this run exists: a per-machine installation is
        // removed by an elevated run, which this one may have to start.
        ElevationOutcome const elevation = ElevateWhereNeeded (argc, argv, showCmd);
        if (elevation.kind == ElevationOutcome::Relaunched)
            return static_cast<int> (elevation.exitCode);
        if (elevation.kind != ElevationOutcome::RunHere)
        {
            ReportElevation (elevation);
            return 0;
        }
        classMaker.Register ();
        Win::MessageLoop loop;
        UninstallController controller;
        Win::TopWindowMaker windowMaker (IDS_CLASS_NAME, inst);
        windowMaker.AddStyle (WS_SYSMENU);
        HWND win = windowMaker.Create (controller, MainCaption);
        ::ShowWindow (win, showCmd);
        ::UpdateWindow (win);
        return loop.Run ();
    }
}

int RunNormalMode (HINSTANCE inst, int showCmd, int argc, char ** argv)
{
    ProcessHandlers handlers;
    try
    {
        return RunMainWindow (inst, showCmd, argc, argv);
    }
    catch (Win::Exception e)
    {
        MessageOutput::DisplayException (e);
    }
    catch (...)
    {
        ::SetLastError (0);
        MessageOutput::Display ("Internal error: Unknown exception", MB_ICONHAND);
    }
    return 0;
}
