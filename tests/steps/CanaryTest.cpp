// Everything foreign placed beside the product's files, shortcuts and keys
// must outlive a full run of every removal step.
#include <windows.h>
#include <shlobj.h>

#include <string>

#include <gtest/gtest.h>

#include "StepsKit.h"
#include "catalog/Installation.h"
#include "support/ScratchFolder.h"
#include "support/ScratchKey.h"
#include "uninstall/InstalledFiles.h"
#include "uninstall/RemovalSteps.h"

using namespace TestKit;
using namespace StepsKit;

namespace
{
    // These keys belong to another tool and sit under the same parents as the product's
    // AppPathsEntry and UninstallEntry. Their survival shows that only the product's own subkeys
    // are deleted, not their siblings.
    char const AppPaths [] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\OtherTool.exe";
    char const UninstallOther [] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\OtherTool";
}

// Builds the product's installation with foreign items beside it, runs the removal steps in
// sequence, then checks that each product item is gone and each canary remains.
TEST (Canaries, EveryStepLeavesForeignThingsAlone)
{
    ComScope com;
    ClearProductRegistry ();
    ScratchFolder scratch ("steps-canaries");
    std::string program = scratch / "Programs\\Vantrel";
    std::string catalog = scratch / "Catalog";
    std::string programs = SpecialFolder (CSIDL_COMMON_PROGRAMS);
    std::string desktop = SpecialFolder (CSIDL_COMMON_DESKTOPDIRECTORY);
    std::string startup = SpecialFolder (CSIDL_COMMON_STARTUP);
    std::string group = programs + "\\Quorvance";
    std::string foreignGroup = programs + "\\Other Product";
    // Groups left by an earlier run are removed first, so the final PathExists (group) check
    // reflects this run.
    for (std::string const & path : { group, foreignGroup })
        RemoveTree (path);

    // The product.
    InstallProgramFiles (program);
    MakeCatalog (catalog);
    RecordLocations (HKEY_LOCAL_MACHINE, program, catalog);
    SetStringValue (HKEY_LOCAL_MACHINE, "Software\\Quorvance\\Dispatcher", "Interval", "5");
    // The empty value name sets the key's default value, which holds the program's path.
    SetStringValue (HKEY_LOCAL_MACHINE, AppPathsEntry, "", (program + "\\Vantrel.exe").c_str ());
    SetStringValue (HKEY_LOCAL_MACHINE, UninstallEntry, "UninstallString", (program + "\\Uninstall.exe").c_str ());
    // Under SccInstalled each value is named for a provider; the product's entry points at
    // ProductKey, while the canary at 76 points elsewhere.
    SetStringValue (HKEY_LOCAL_MACHINE, SccInstalled, "Quorvance Vantrel", ProductKey);
    for (char const * name : { "Vantrel.lnk", "Vantrel Help.lnk", "Dispatcher.lnk" })
        MakeShortcut (group + "\\" + name, program + "\\Vantrel.exe");
    MakeShortcut (desktop + "\\Vantrel.lnk", program + "\\Vantrel.exe");
    MakeShortcut (startup + "\\Dispatcher.lnk", program + "\\Dispatcher.exe");

    // The canaries.
    std::string const files [] =
    {
        program + "\\OtherTool.exe", program + "\\Help\\mine.html", program + "\\Tutorial\\mine.html",
        program + "\\Images\\mine.gif", scratch / "Programs\\OtherTool\\OtherTool.exe",
        scratch / "Programs\\Help\\index.html", scratch / "Catalog2\\Database\\switch.bin",
        scratch / "beside-catalog.txt", foreignGroup + "\\Uninstall.lnk", foreignGroup + "\\Vantrel.lnk",
        desktop + "\\Other.lnk",
    };
    // Files ending in ".lnk" become shortcuts to a program outside the product; the size check
    // keeps compare from starting before the string. Other names become plain files.
    for (std::string const & file : files)
    {
        if (file.size () > 4 && file.compare (file.size () - 4, 4, ".lnk") == 0)
            MakeShortcut (file, "C:\\Program Files\\Other Product\\OtherTool.exe");
        else
            WriteFile (file);
    }
    SetStringValue (HKEY_LOCAL_MACHINE, "Software\\Quorvance\\Other", "x", "y");
    SetStringValue (HKEY_LOCAL_MACHINE, MakerKey, "Licence", "1234");
    SetStringValue (HKEY_CURRENT_USER, "Software\\Quorvance\\Other", "x", "y");
    SetStringValue (HKEY_LOCAL_MACHINE, AppPaths, "", "C:\\OtherTool.exe");
    SetStringValue (HKEY_LOCAL_MACHINE, UninstallOther, "UninstallString", "C:\\OtherTool.exe");
    SetStringValue (HKEY_LOCAL_MACHINE, SccInstalled, "Other Provider", "Software\\Other\\Scc");
    SetStringValue (HKEY_LOCAL_MACHINE, SccKey, "ProviderRegKey", "Software\\Other\\Scc");

    // Makes the steps treat the scratch program folder as the one the uninstaller runs from; it is
    // reset at 87 so later tests do not inherit it.
    SetRunningFolderForTest (program);
    CloseRunningInstances ();
    // One record collects the items of all four steps, so HasRemainder judges the whole run.
    RemovalRecord record;
    RemoveProgramFiles (nullptr, record);
    ShortcutFlags flags;
    RemoveShortcuts (flags, record);
    RemoveRegistryEntries (record);
    RemoveUninstallEntry (record);
    SetRunningFolderForTest ("");
    // What stays is foreign: nothing of the product remains.
    EXPECT_FALSE (record.HasRemainder ());

    // The product is gone...
    EXPECT_FALSE (PathExists (catalog));
    EXPECT_FALSE (PathExists (program + "\\Vantrel.exe"));
    EXPECT_FALSE (PathExists (program + "\\Help\\index.html"));
    EXPECT_FALSE (PathExists (group));
    EXPECT_FALSE (PathExists (desktop + "\\Vantrel.lnk"));
    EXPECT_FALSE (PathExists (startup + "\\Dispatcher.lnk"));
    EXPECT_FALSE (KeyExists (HKEY_LOCAL_MACHINE, ProductKey));
    EXPECT_FALSE (KeyExists (HKEY_LOCAL_MACHINE, "Software\\Quorvance\\Dispatcher"));
    EXPECT_FALSE (KeyExists (HKEY_LOCAL_MACHINE, AppPathsEntry));
    EXPECT_FALSE (KeyExists (HKEY_LOCAL_MACHINE, UninstallEntry));
    EXPECT_FALSE (ValueExists (HKEY_LOCAL_MACHINE, SccInstalled, "Quorvance Vantrel"));
    EXPECT_FALSE (flags.uninstaller);

    // ...and every canary is still there.
    EXPECT_TRUE (PathExists (program + "\\Uninstall.exe"));
    for (std::string const & file : files)
        EXPECT_TRUE (PathExists (file)) << file;
    EXPECT_TRUE (KeyExists (HKEY_LOCAL_MACHINE, "Software\\Quorvance\\Other"));
    EXPECT_TRUE (ValueExists (HKEY_LOCAL_MACHINE, MakerKey, "Licence"));
    EXPECT_TRUE (KeyExists (HKEY_CURRENT_USER, "Software\\Quorvance\\Other"));
    EXPECT_TRUE (KeyExists (HKEY_LOCAL_MACHINE, AppPaths));
    EXPECT_TRUE (KeyExists (HKEY_LOCAL_MACHINE, UninstallOther));
    EXPECT_TRUE (ValueExists (HKEY_LOCAL_MACHINE, SccInstalled, "Other Provider"));
    // The expected data ends in '\0', as ReadValue returns the terminating null with the string;
    // the other provider's setting is unchanged.
    EXPECT_EQ (std::string ("Software\\Other\\Scc") + '\0', ReadValue (HKEY_LOCAL_MACHINE, SccKey, "ProviderRegKey"));

    // These two canaries lie in shared system folders, not in the scratch folder, so they are
    // removed by hand.
    RemoveTree (foreignGroup);
    RemoveTree (desktop + "\\Other.lnk");
    ClearProductRegistry ();
}
