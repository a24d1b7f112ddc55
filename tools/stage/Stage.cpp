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
        if (options.runPrograms)
        {
            if (options.fakeProgram.empty ())
                Fail ("running programs need the fake program", 0);
            StartPrograms (options.stubbornDispatcher);
        }
    }

    void Clear ()
    {
        ClearPrograms ();
        ClearFiles ();
        ClearShortcuts ();
        ClearRegistry ();
    }
}
