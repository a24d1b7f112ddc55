// The entry of Uninstall.exe and of its temporary copy Clone.exe.
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>

#include "app/CloneJob.h"
#include "app/EntryDllSearch.h"
#include "app/EntryNormalMode.h"
#include "app/EntryVersionGate.h"

int WINAPI WinMain (HINSTANCE inst, HINSTANCE, LPSTR, int showCmd)
{
    HardenDllSearch ();
    ::InitCommonControls ();
    if (!PassVersionGate ())
        return 0;
    // The run time's split of the command line: the clone gets the parent's
    // handle and the program folder; a user's start the program's name and
    // perhaps options, such as the marker of a run started elevated.
    if (IsCloneCommandLine (__argc, __argv))
        return RunCloneMode (__argc, __argv);
    return RunNormalMode (inst, showCmd, __argc, __argv);
}
