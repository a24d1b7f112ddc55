// Stage.exe: stages a Vantrel installation in this prefix, reports the machine
// state that an uninstall changes, compares two reports, clears it all again.
//   Stage install [--per-user] [--view32] [--live N] [--removed N] [--broken-catalog]
//                 [--moved-shortcuts] [--canaries] [--run-programs] [--stubborn-dispatcher]
//                 [--interrupted STATE] [--uninstaller PATH] [--fake PATH]
//   Stage report                 the state, one item per line
//   Stage compare BEFORE [AFTER] what changed between two reports (AFTER: the state now)
//   Stage clear                  removes everything a stage may have made
// Uninstall.exe and FakeProduct.exe are taken from Stage.exe's own folder unless given.
// --view32 writes the machine-wide entries into the 32-bit registry view, as the
// product's 32-bit installer does on 64-bit Windows. The environment variables
// VANTREL_PROGRAM_FOLDER and VANTREL_CATALOG_FOLDER, when set, replace the
// standard folders for every command (the program runs in the UTF-8 code page).
// --interrupted stages the state an uninstall cut short leaves: ProgramFilesGone,
// SwitchFileGone, CatalogGone, ShortcutsGone, ProductKeysGone, AppPathsGone or
// ProviderGone, each with everything of the states before it gone as well.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Stage.h"

namespace
{
    int Usage ()
    {
        std::fprintf (stderr,
                      "usage: Stage install [--per-user] [--view32] [--live N] [--removed N] [--broken-catalog]\n"
                      "                     [--moved-shortcuts] [--canaries] [--run-programs]\n"
                      "                     [--stubborn-dispatcher] [--interrupted STATE]\n"
                      "                     [--uninstaller PATH] [--fake PATH]\n"
                      "       Stage report | compare BEFORE [AFTER] | clear\n");
        return 2;
    }

    std::string OwnFolder ()
    {
        char path [MAX_PATH] = "";
        DWORD len = ::GetModuleFileNameA (nullptr, path, sizeof (path));
        std::string text (path, len);
        return text.substr (0, text.find_last_of ('\\'));
    }

    bool ReadReport (char const * file, std::vector<Stage::Item> & items)
    {
        std::ifstream in (file);
        if (!in)
            return false;
        std::string line;
        while (std::getline (in, line))
        {
            if (!line.empty () && line.back () == '\r')
                line.pop_back ();
            Stage::Item item;
            if (Stage::ParseItem (line, item))
                items.push_back (item);
        }
        return true;
    }

    // The state of that name; 0 for none.
    int InterruptedState (char const * name)
    {
        for (int state = 1; state <= Stage::LastInterrupted; ++state)
        {
            if (std::strcmp (name, Stage::InterruptedNames [state]) == 0)
                return state;
        }
        return 0;
    }

    int Install (int argc, char ** argv)
    {
        Stage::Options options;
        options.uninstaller = Stage::Join (OwnFolder (), "Uninstall.exe");
        options.fakeProgram = Stage::Join (OwnFolder (), "FakeProduct.exe");
        for (int i = 2; i < argc; ++i)
        {
            std::string const arg = argv [i];
            bool const hasNext = i + 1 < argc;
            if (arg == "--per-user")
                options.perUser = true;
            else if (arg == "--view32")
                options.view32 = true;
            else if (arg == "--live" && hasNext)
                options.liveProjects = std::atoi (argv [++i]);
            else if (arg == "--removed" && hasNext)
                options.removedProjects = std::atoi (argv [++i]);
            else if (arg == "--broken-catalog")
                options.brokenCatalog = true;
            else if (arg == "--moved-shortcuts")
                options.movedShortcuts = true;
            else if (arg == "--canaries")
                options.canaries = true;
            else if (arg == "--run-programs")
                options.runPrograms = true;
            else if (arg == "--stubborn-dispatcher")
                options.runPrograms = options.stubbornDispatcher = true;
            else if (arg == "--interrupted" && hasNext)
            {
                options.interrupted = InterruptedState (argv [++i]);
                if (options.interrupted == 0)
                    return Usage ();
            }
            else if (arg == "--uninstaller" && hasNext)
                options.uninstaller = argv [++i];
            else if (arg == "--fake" && hasNext)
                options.fakeProgram = argv [++i];
            else
                return Usage ();
        }
        if (::GetFileAttributesA (options.fakeProgram.c_str ()) == INVALID_FILE_ATTRIBUTES)
            options.fakeProgram.clear ();
        Stage::Install (options);
        std::printf ("staged a %s installation (%s registry view) in %s (%d live, %d removed projects%s)\n",
                     options.perUser ? "per-user" : "per-machine", options.view32 ? "32-bit" : "64-bit",
                     Stage::GetLayout ().programFolder.c_str (),
                     options.liveProjects, options.removedProjects, options.brokenCatalog ? ", broken catalog" : "");
        return 0;
    }
}

int main (int argc, char ** argv)
{
    if (argc < 2)
        return Usage ();
    try
    {
        char const * program = std::getenv ("VANTREL_PROGRAM_FOLDER");
        char const * catalog = std::getenv ("VANTREL_CATALOG_FOLDER");
        if (program != nullptr || catalog != nullptr)
            Stage::SetFolders (program ? program : "", catalog ? catalog : "");
        std::string const command = argv [1];
        if (command == "install")
            return Install (argc, argv);
        if (command == "clear" && argc == 2)
        {
            Stage::Clear ();
            return 0;
        }
        if (command == "report" && argc == 2)
        {
            for (Stage::Item const & item : Stage::TakeReport ())
                std::printf ("%s\n", Stage::FormatItem (item).c_str ());
            return 0;
        }
        if (command == "compare" && (argc == 3 || argc == 4))
        {
            std::vector<Stage::Item> before;
            std::vector<Stage::Item> after;
            if (!ReadReport (argv [2], before))
            {
                std::fprintf (stderr, "cannot read %s\n", argv [2]);
                return 1;
            }
            if (argc == 4)
            {
                if (!ReadReport (argv [3], after))
                {
                    std::fprintf (stderr, "cannot read %s\n", argv [3]);
                    return 1;
                }
            }
            else
                after = Stage::TakeReport ();
            for (std::string const & line : Stage::CompareReports (before, after))
                std::printf ("%s\n", line.c_str ());
            return 0;
        }
    }
    catch (std::exception const & e)
    {
        std::fprintf (stderr, "Stage: %s\n", e.what ());
        return 1;
    }
    return Usage ();
}
