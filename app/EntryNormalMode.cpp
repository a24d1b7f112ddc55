#include "app/EntryNormalMode.h"

#include <string>
#include <vector>

#include "resources/resource.h"
#include "app/BoxLog.h"
#include "app/Elevation.h"
#include "app/EntryHandlers.h"
#include "app/InstanceLock.h"
#include "app/QuietMode.h"
#include "app/RunStart.h"
#include "errors/Exception.h"
#include "gui/MessageLoop.h"
#include "errors/MessageOutput.h"
#include "gui/WinController.h"
#include "gui/WindowClassMaker.h"
#include "gui/WindowMaker.h"
#include "uninstall/RunLog.h"
#include "uninstall/UninstallController.h"

namespace
{
    char const MainCaption [] = "Vantrel Uninstaller";

    // The sink is this function's object: it goes before the object does.
    class SinkScope
    {
    public:
        explicit SinkScope (BoxSink * sink) noexcept { MessageOutput::SetSink (sink); }
        ~SinkScope () { MessageOutput::SetSink (nullptr); }
        SinkScope (SinkScope const &) = delete;
        SinkScope & operator= (SinkScope const &) = delete;
    };

    // The arguments for the elevated run: the same, with the log's full path,
    // so that both runs write the same file whatever the elevated run's folder.
    std::vector<std::string> RelaunchArguments (int argc, char ** argv)
    {
        std::vector<std::string> args;
        for (int i = 0; i < argc; ++i)
        {
            bool const isLogFile = i > 1 && ::lstrcmpiA (argv [i - 1], "/log") == 0;
            args.push_back (isLogFile && RunLog::IsOpen () ? RunLog::Path () : std::string (argv [i]));
        }
        return args;
    }

    // Before anything is removed: a per-machine installation is removed by an
    // elevated run, which this one may have to start. Returns true to go on
    // here; otherwise exitCode is this run's.
    bool PassElevation (int argc, char ** argv, int showCmd, bool quiet, int & exitCode)
    {
        std::vector<std::string> args = RelaunchArguments (argc, argv);
        std::vector<char *> pointers;
        for (std::string & arg : args)
            pointers.push_back (&arg [0]);
        ElevationOutcome const elevation =
            ElevateWhereNeeded (static_cast<int> (pointers.size ()), pointers.data (), quiet ? SW_HIDE : showCmd);
        switch (elevation.kind)
        {
        case ElevationOutcome::RunHere:
            return true;
        case ElevationOutcome::Relaunched:
            RunLog::Line ("elevation: the run started with administrator rights ended with exit code " +
                          std::to_string (elevation.exitCode));
            exitCode = static_cast<int> (elevation.exitCode);
            return false;
        case ElevationOutcome::Declined:
            exitCode = quiet ? static_cast<int> (ExitUserStopped) : 0;
            break;
        case ElevationOutcome::Failed:
        case ElevationOutcome::Impossible:
            exitCode = quiet ? static_cast<int> (ExitFatal) : 0;
            break;
        }
        ReportElevation (elevation);
        RunLog::Line ("end: nothing removed; exit code " + std::to_string (exitCode));
        return false;
    }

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
            RunLog::Line ("end: another run's window was brought to the front; exit code 0");
            return 0;
        }
        int exitCode = 0;
        if (!PassElevation (argc, argv, showCmd, false, exitCode))
            return exitCode;
        InstanceLock lock;
        if (!lock.IsHeld ())
        {
            MessageOutput::SetCaption (MainCaption);
            MessageOutput::Display (AnotherRunText, MB_ICONEXCLAMATION);
            RunLog::Line ("end: another run is at work; exit code 0");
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

    int RunWithoutWindows (int argc, char ** argv)
    {
        int exitCode = 0;
        if (!PassElevation (argc, argv, SW_HIDE, true, exitCode))
            return exitCode;
        InstanceLock lock;
        if (!lock.IsHeld ())
        {
            RunLog::Line (std::string ("end: ") + RunLog::OneLine (AnotherRunText) + "; exit code " +
                          std::to_string (ExitAnotherRun));
            return static_cast<int> (ExitAnotherRun);
        }
        return static_cast<int> (RunQuietMode ());
    }
}

int RunNormalMode (HINSTANCE inst, int showCmd, int argc, char ** argv, CommandLine const & line)
{
    ProcessHandlers handlers;
    BoxLog boxLog (!line.quiet, line.force);
    // Without windows every box goes to the log (or nowhere); at the screen the log hears of them.
    SinkScope sink (line.quiet || line.HasLog () ? &boxLog : nullptr);
    int const failed = line.quiet ? static_cast<int> (ExitFatal) : 0;
    try
    {
        if (!OpenRunLog (line))
        {
            MessageOutput::SetCaption (MainCaption);
            MessageOutput::Display (LogFailedText ().c_str (), MB_ICONHAND);
            return line.quiet ? static_cast<int> (ExitLogFailed) : 0;
        }
        LogRunStart (line, argc, argv);
        return line.quiet ? RunWithoutWindows (argc, argv) : RunMainWindow (inst, showCmd, argc, argv);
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
    RunLog::Line ("end: failed; exit code " + std::to_string (failed));
    return failed;
}
