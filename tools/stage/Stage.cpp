/*
 * Sets up and tears down a staged installation by calling the step functions from StageSystem.h in
 * a fixed order. Install clears first, then lays down files, catalog, shortcuts and registry,
 * calls Interrupt, and starts programs only when runPrograms is set and a fake program is named.
 */
#include "Stage.h"

#include "StageSystem.h"

namespace Stage
{
    void Install (Options const & options)
    {
        Clear ();
        InstallFiles (options);
        InstallCatalog (options);
        InstallShortcuts (options);
        InstallRegistry (options);
        Interrupt (options);
        if (options.runPrograms)
        {
            if (options.fakeProgram.empty ())
                Fail ("running programs need the fake program", 0);
            StartPrograms (options.stubbornDispatcher);
        }
    }

    REGSAM MachineView (Options const & options)
    {
        return options.view32 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;
    }

    void Clear ()
    {
        ClearPrograms ();
        ClearFiles ();
        ClearShortcuts ();
        ClearRegistry ();
    }
}
