// Which installation a run removes: the choice as a table, and the same choice
// read from real keys in both registry views.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProductKeyScratch.h"
#include "catalog/Installation.h"
#include "support/ScratchKey.h"

namespace
{
    using Place = RecordPlace;
    // Describe prints 32 only for View32, so any other view reads as 64.
    REGSAM const View32 = KEY_WOW64_32KEY;
    REGSAM const View64 = KEY_WOW64_64KEY;
    char const Own [] = "C:\\Program Files\\Vantrel";
    char const Other [] = "C:\\Elsewhere";

    // "found|perUser|hasKey|view|catalog|otherView|entry", or "none".
    std::string Describe (Installation const & i)
    {
        // An installation that was not found prints only none. The optional parts are appended
        // only when true, so a trailing empty field means no catalog folder.
        if (!i.found)
            return "none";
        return std::string (i.perUser ? "user" : "machine") + "|" + (i.hasProductKey ? "key" : "entry only") + "|" +
               (i.view == View32 ? "32" : "64") + "|" + i.catalogFolder + (i.otherViewNamesFolder ? "|both views" : "") +
               (i.entryNamesFolder ? "|listed" : "");
    }
}

TEST (InstallationChoice, MachineFirstThenUserThenTheUninstallEntry)
{
    // A key naming another folder is ignored even when it has a catalog folder. A per-user key
    // with no Uninstall entry takes View64, the view passed in, and a record naming the folder
    // wins even with an empty catalog.
    struct Case
    {
        char const * name;
        std::vector<ProductKeyRecord> keys;
        std::vector<UninstallEntryRecord> entries;
        char const * expected;
    } const cases [] = {
        { "machine key, 64-bit view", { { Place::Machine64, Own, "C:\\Cat64" } }, {}, "machine|key|64|C:\\Cat64" },
        { "machine key, 32-bit view", { { Place::Machine32, Own, "C:\\Cat32" } }, {}, "machine|key|32|C:\\Cat32" },
        // Both views name the folder: the 32-bit one, where the 32-bit installer writes.
        { "both views", { { Place::Machine64, Own, "C:\\Cat64" }, { Place::Machine32, Own, "C:\\Cat32" } }, {},
          "machine|key|32|C:\\Cat32|both views" },
        { "one view names another folder", { { Place::Machine32, Other, "C:\\Cat32" }, { Place::Machine64, Own, "" } },
          {}, "machine|key|64|" },
        // The user's key only when no machine key names the folder.
        { "user key and machine key", { { Place::CurrentUser, Own, "C:\\Mine" }, { Place::Machine64, Own, "C:\\Cat" } },
          {}, "machine|key|64|C:\\Cat" },
        { "user key naming another folder", { { Place::CurrentUser, Other, "C:\\Mine" }, { Place::Machine64, Own, "" } },
          {}, "machine|key|64|" },
        // A per-user installation takes the view of its Uninstall entry.
        { "user key, entry in the 32-bit view", { { Place::CurrentUser, Own, "C:\\Mine" } },
          { { Place::Machine32, Own } }, "user|key|32|C:\\Mine|listed" },
        { "user key, no entry", { { Place::CurrentUser, Own, "C:\\Mine" } }, {}, "user|key|64|C:\\Mine" },
        // No key names the folder any more: the entry still does.
        { "entry only", { { Place::Machine64, "", "C:\\Cat" } }, { { Place::Machine64, Own } },
          "machine|entry only|64||listed" },
        { "entry only, 32-bit view", {}, { { Place::Machine64, Other }, { Place::Machine32, Own } },
          "machine|entry only|32||listed" },
        { "nothing names the folder", { { Place::CurrentUser, Other, "" } }, { { Place::Machine64, Other } }, "none" },
        { "nothing at all", {}, {}, "none" },
    };
    for (Case const & c : cases)
    {
        SCOPED_TRACE (c.name);
        // Own is the program folder being removed, and only the given records are consulted;
        // nothing is read from the registry here.
        EXPECT_EQ (c.expected, Describe (ChooseInstallation (Own, c.keys, c.entries, View64)));
    }
    // A folder that cannot be told is no installation, whatever the keys say.
    EXPECT_EQ ("none", Describe (ChooseInstallation ("", { { Place::Machine64, "", "" } }, {}, View64)));
}

// The cases expect the following. A leading quote gives the quoted path after skipping spaces;
// otherwise the path runs to an .exe followed by a space or the end, in any case. An unterminated
// quote or an empty command gives an empty result.
TEST (InstallationChoice, ProgramOfAnUninstallCommand)
{
    struct Case
    {
        char const * command;
        char const * program;
    } const cases [] = {
        { "\"C:\\Program Files\\Vantrel\\Uninstall.exe\"", "C:\\Program Files\\Vantrel\\Uninstall.exe" },
        { "  \"C:\\Program Files\\Vantrel\\Uninstall.exe\" /quiet", "C:\\Program Files\\Vantrel\\Uninstall.exe" },
        { "C:\\Program Files\\Vantrel\\Uninstall.exe", "C:\\Program Files\\Vantrel\\Uninstall.exe" },
        { "C:\\Program Files\\Vantrel\\UNINSTALL.EXE /quiet", "C:\\Program Files\\Vantrel\\UNINSTALL.EXE" },
        { "C:\\Vantrel.exe.d\\Uninstall.exe", "C:\\Vantrel.exe.d\\Uninstall.exe" },
        { "\"C:\\unterminated", "" },
        { "", "" },
    };
    for (Case const & c : cases)
        EXPECT_EQ (c.program, CommandProgram (c.command)) << c.command;
}

namespace
{
    char const UninstallEntry [] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vantrel";

    // Creates the key under HKEY_LOCAL_MACHINE in the given view. The size counts the terminating
    // null, as REG_SZ data should. A failed ASSERT returns only from this helper.
    void SetIn (REGSAM view, char const * path, char const * name, std::string const & value)
    {
        HKEY key = nullptr;
        ASSERT_EQ (ERROR_SUCCESS, ::RegCreateKeyExA (HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_ALL_ACCESS | view,
                                                     nullptr, &key, nullptr));
        ASSERT_EQ (ERROR_SUCCESS, ::RegSetValueExA (key, name, 0, REG_SZ, reinterpret_cast<BYTE const *> (value.c_str ()),
                                                    static_cast<DWORD> (value.size () + 1)));
        ::RegCloseKey (key);
    }

    // Removes the product keys, then the vendor key and the Uninstall entry in both views, so no
    // record from an earlier case or run remains.
    void ClearEverything ()
    {
        CatalogTests::ClearProductKeys ();
        for (REGSAM view : { View32, View64 })
        {
            HKEY key = nullptr;
            if (::RegOpenKeyExA (HKEY_LOCAL_MACHINE, "Software", 0, KEY_ALL_ACCESS | view, &key) == ERROR_SUCCESS)
            {
                ::RegDeleteTreeA (key, "Quorvance");
                ::RegDeleteTreeA (key, "Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vantrel");
                ::RegCloseKey (key);
            }
        }
    }

    class InstallationRecords : public ::testing::Test
    {
    protected:
        // The keys are real and persist between runs, so they are cleared before and after each
        // test.
        void SetUp () override { ClearEverything (); }
        void TearDown () override { ClearEverything (); }
    };
}

TEST_F (InstallationRecords, ReadFromBothViewsAndTheEntry)
{
    // An install location with a trailing backslash and a quoted uninstall command both name the
    // folder. A per-user key in HKEY_CURRENT_USER takes its entry's 32-bit view, and a relative
    // program folder matches nothing.
    struct Case
    {
        char const * name;
        void (*stage) ();
        char const * expected;
    } const cases [] = {
        { "32-bit view", [] { SetIn (View32, CatalogTests::ProductKeyPath, "ProgramPath", Own); },
          "machine|key|32|" },
        { "64-bit view", [] { SetIn (View64, CatalogTests::ProductKeyPath, "ProgramPath", Own); },
          "machine|key|64|" },
        { "both views",
          [] {
              SetIn (View32, CatalogTests::ProductKeyPath, "ProgramPath", Own);
              SetIn (View64, CatalogTests::ProductKeyPath, "ProgramPath", Own);
          },
          "machine|key|32||both views" },
        { "entry's install location",
          [] { SetIn (View32, UninstallEntry, "InstallLocation", std::string (Own) + "\\"); },
          "machine|entry only|32||listed" },
        { "entry's uninstall command",
          [] { SetIn (View64, UninstallEntry, "UninstallString", "\"" + std::string (Own) + "\\Uninstall.exe\""); },
          "machine|entry only|64||listed" },
        { "per-user key with its entry",
          [] {
              TestKit::SetStringValue (HKEY_CURRENT_USER, CatalogTests::ProductKeyPath, "ProgramPath", Own);
              SetIn (View32, UninstallEntry, "UninstallString", std::string (Own) + "\\Uninstall.exe");
          },
          "user|key|32||listed" },
        { "a relative program folder", [] { SetIn (View64, CatalogTests::ProductKeyPath, "ProgramPath", "Vantrel"); },
          "none" },
    };
    for (Case const & c : cases)
    {
        SCOPED_TRACE (c.name);
        // Cleared again per case, so one case's keys cannot decide the next.
        ClearEverything ();
        c.stage ();
        ::SetLastError (0xdeadbeef);
        // The last error was set nonzero just before, so a 0 afterwards shows FindInstallation
        // leaves it cleared.
        EXPECT_EQ (c.expected, Describe (FindInstallation (Own)));
        EXPECT_EQ (0u, ::GetLastError ());
    }
}

TEST_F (InstallationRecords, DriveGivenWithoutItsSeparatorIsTheRoot)
{
    SetIn (View64, CatalogTests::ProductKeyPath, "ProgramPath", "C:\\");
    // A bare drive is taken as its root and matches the stored C:\, while a folder below the root
    // does not.
    EXPECT_EQ ("machine|key|64|", Describe (FindInstallation ("C:")));
    EXPECT_EQ ("none", Describe (FindInstallation ("C:\\windows")));
}
