#pragma once
// Stages a complete Vantrel installation in this prefix, the way the product's
// installer leaves it, and clears it again. Every failure raises std::runtime_error.
#include <windows.h>

#include <string>

#include "StageLayout.h"
#include "StateReport.h"

namespace Stage
{
    struct Options
    {
        bool perUser = false;            // product key in HKCU instead of HKLM
        bool view32 = false;             // HKLM entries in the 32-bit view, as the 32-bit installer writes them
        int liveProjects = 0;            // projects registered in the global catalog
        int removedProjects = 0;         // projects already removed from it
        bool brokenCatalog = false;      // the catalog without its "switch.bin"
        bool movedShortcuts = false;     // the four program-group shortcuts in another group
        bool canaries = false;           // foreign files, shortcuts, keys and values beside ours
        bool runPrograms = false;        // the product and its dispatcher running
        bool stubbornDispatcher = false; // ... and the dispatcher ignoring the request to end
        int interrupted = 0;             // the state an uninstall cut short leaves (Interrupted below)
        std::string uninstaller;         // the real Uninstall.exe to copy into the program folder
        std::string fakeProgram;         // FakeProduct.exe, copied as Vantrel.exe and Dispatcher.exe
    };

    // Clears first, then stages everything the options ask for.
    void Install (Options const & options);
    // Removes everything a stage may have made (ending the fake programs first).
    void Clear ();

    // The parts, for callers that need only one of them.
    void InstallFiles (Options const & options);
    void InstallCatalog (Options const & options);
    void InstallShortcuts (Options const & options);
    void InstallRegistry (Options const & options);
    // What an uninstall cut short has removed already, each state adding to the one before.
    enum Interrupted
    {
        NotInterrupted,
        ProgramFilesGone,       // the program files and their folders (Uninstall.exe kept)
        SwitchFileGone,         // the catalog's Database\switch.bin (its deletion cut short)
        CatalogGone,            // the whole catalog folder
        ShortcutsGone,          // every shortcut
        ProductKeysGone,        // the product and dispatcher keys
        AppPathsGone,           // the App Paths entry, and the maker key when nothing else is in it
        ProviderGone,           // the source-control registration
        LastInterrupted = ProviderGone
    };
    extern char const * const InterruptedNames [LastInterrupted + 1];
    // Removes what an uninstall cut short at that state has removed, the raw way.
    void Interrupt (Options const & options);

    // Starts the product and the dispatcher from the program folder and waits for their windows.
    void StartPrograms (bool stubbornDispatcher);

    void ClearPrograms ();
    void ClearFiles ();
    void ClearShortcuts ();
    void ClearRegistry ();

    // The view of HKEY_LOCAL_MACHINE\Software the options stage into.
    REGSAM MachineView (Options const & options);

    // The quoted path of Uninstall.exe, as the Uninstall entry holds it.
    std::string UninstallString ();
}
