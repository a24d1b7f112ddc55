#pragma once
// Shared set-up of the removal-step tests: the product's real registry keys,
// an installed product in a scratch folder, shortcuts in the real special folders.
#include <windows.h>

#include <string>
#include <vector>

#include "support/ScratchFolder.h"
#include "uninstall/RemovalRecord.h"

namespace StepsKit
{
    // Every registry entry the product's installer makes, and the canaries of
    // the tests beside them: deleted in both hives.
    void ClearProductRegistry ();

    char const ProductKey [] = "Software\\Quorvance\\Vantrel";
    char const MakerKey [] = "Software\\Quorvance";
    char const AppPathsEntry [] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Vantrel.exe";
    char const UninstallEntry [] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vantrel";
    char const SccKey [] = "Software\\SourceCodeControlProvider";
    char const SccInstalled [] = "Software\\SourceCodeControlProvider\\InstalledSCCProviders";

    // COM for the life of a test, as the uninstall sequence has it.
    struct ComScope
    {
        ComScope () { ::CoInitialize (nullptr); }
        ~ComScope () { ::CoUninitialize (); }
    };

    // A special folder's path through the raw call, never through the code under test.
    std::string SpecialFolder (int csidl);
    // Writes a real .lnk whose stored target is target.
    void MakeShortcut (std::string const & linkPath, std::string const & target);

    // Writes every listed file of the program folder and its three sub-folders.
    void InstallProgramFiles (std::string const & programFolder);
    // A catalog folder with its database and mailbox folders.
    void MakeCatalog (std::string const & catalogFolder);
    // Records the two folders under hive\Software\Quorvance\Vantrel.
    void RecordLocations (HKEY hive, std::string const & programFolder, std::string const & catalogFolder);

    // What the run's record must say of one item.
    struct ExpectedItem
    {
        ItemKind kind;
        std::string name;
        ItemState state;
        DWORD error;
    };
    void ExpectRecorded (RemovalRecord const & record, std::vector<ExpectedItem> const & items);

    // Milliseconds since some fixed point.
    DWORD Now ();
}
