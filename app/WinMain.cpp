// The entry of Uninstall.exe and of its temporary copy Clone.exe.
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <string>

#include "app/CloneJob.h"
#include "app/CommandLine.h"
#include "app/EntryDllSearch.h"
#include "app/EntryNormalMode.h"
#include "app/EntryVersionGate.h"
#include "uninstall/ExitCode.h"

namespace
{
    // Nothing is removed; the box lists the options unless nobody is at the screen.
    int RefuseCommandLine (CommandLine const & line)
    {
        if (!line.quiet)
        {
            std::string const text = "Unknown option: " + line.invalid + "\n\n" + CommandLineUsage;
            ::MessageBoxA (nullptr, text.c_str (), "Vantrel Uninstaller", MB_ICONEXCLAMATION | MB_SETFOREGROUND);
        }
        return static_cast<int> (ExitInvalidCommandLine);
    }
}

int WINAPI WinMain (HINSTANCE inst, HINSTANCE, LPSTR, int showCmd)
{
    HardenDllSearch ();
    ::InitCommonControls ();
    if (!PassVersionGate ())
        return 0;
    // The run time's split of the command line: the clone gets the parent's
    // handle and the program folder; a user's start the program's name and
    // perhaps options, such as /quiet or the marker of a run started elevated.
    CommandLine const line = ParseCommandLine (__argc, __argv);
    switch (line.mode)
    {
    case CommandLine::Mode::Clone:
        return RunCloneMode (__argc, __argv);
    case CommandLine::Mode::Invalid:
        return RefuseCommandLine (line);
    case CommandLine::Mode::Normal:
        break;
    }
    return RunNormalMode (inst, showCmd, __argc, __argv, line);
}
