#include "app/CommandLine.h"

#include <windows.h>

#include "app/Elevation.h"

char const CommandLineUsage [] =
    "Usage: Uninstall.exe [/quiet] [/force] [/log <file>] [/norestart]\n\n"
    "/quiet\tremove Vantrel without any window or question\n"
    "/force\tgo on although projects are still registered in the catalog\n"
    "/log <file>\twrite what is done, item by item, to the file\n"
    "/norestart\taccepted; the uninstaller never restarts the computer";

namespace
{
    bool IsOption (char const * arg, char const * name)
    {
        // Letter case folded in the invariant way: "/QUIET", "/Quiet" and "/quiet" alike.
        return ::CompareStringA (LOCALE_INVARIANT, NORM_IGNORECASE, arg, -1, name, -1) == CSTR_EQUAL;
    }

}

CommandLine ParseCommandLine (int argc, char const * const * argv)
{
    CommandLine line;
    if (argc < 2 || argv == nullptr || argv [1] == nullptr)
        return line;
    if (argv [1][0] != '/')
    {
        line.mode = CommandLine::Mode::Clone;
        return line;
    }
    for (int i = 1; i < argc && argv [i] != nullptr; ++i)
    {
        char const * arg = argv [i];
        bool understood = true;
        if (IsOption (arg, "/quiet"))
            line.quiet = true;
        else if (IsOption (arg, "/force"))
            line.force = true;
        else if (IsOption (arg, "/norestart"))
            line.noRestart = true;
        else if (IsOption (arg, ElevatedMarker))
            line.elevated = true;
        else if (IsOption (arg, "/log"))
        {
            // The file follows; an option in its place means the file is missing.
            char const * file = i + 1 < argc ? argv [i + 1] : nullptr;
            if (file != nullptr && file [0] != '\0' && file [0] != '/')
                line.logPath = argv [++i];
            else
                understood = false;
        }
        else
            understood = false;
        // The first misfit is named; the rest is still read, since /quiet anywhere
        // decides whether the misfit may be shown in a box.
        if (!understood && line.mode != CommandLine::Mode::Invalid)
        {
            line.mode = CommandLine::Mode::Invalid;
            line.invalid = arg;
        }
    }
    return line;
}
