// Elevation: the decision as a table of every combination, the marker and the
// arguments passed on, and real runs of Uninstall.exe started with the limited
// token of the prefix's administrator, the one thing about elevation that Wine
// can show: its "runas" never elevates (platform/TokenElevation.h), so a
// per-machine run that asks for elevation gets a second run that is still not
// elevated, and that run must stop. What Wine cannot show (the prompt, a
// declined prompt, a granted one) is left to the decision's table.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CloneJob.h"
#include "app/Elevation.h"
#include "platform/TokenElevation.h"
#include "support/ChildProcess.h"
#include "support/CloneCopies.h"
#include "support/ScratchFolder.h"
#include "support/ScratchKey.h"
#include "support/UninstallerTexts.h"
#include "support/WindowProbe.h"

namespace
{
    char const MakerKey [] = "Software\\Quorvance";
    char const ProductKey [] = "Software\\Quorvance\\Vantrel";
    char const * const Caption = TestKit::UninstallerCaption;
    DWORD const Long = 60000;

    DWORD ParentOf (DWORD pid)
    {
        DWORD parent = 0;
        TestKit::ForEachProcess ([&] (PROCESSENTRY32 const & entry) {
            if (entry.th32ProcessID == pid)
                parent = entry.th32ParentProcessID;
        });
        return parent;
    }
}

TEST (ElevationDecision, EveryCombination)
{
    using T = ElevationState;
    using S = ElevationStep;
    struct Case
    {
        bool perUser;
        ElevationState token;
        bool relaunched;
        ElevationStep step;
    } const cases [] = {
        // A per-user installation never elevates.
        { true, T::Elevated, false, S::RunHere },
        { true, T::Elevated, true, S::RunHere },
        { true, T::NotElevated, false, S::RunHere },
        { true, T::NotElevated, true, S::RunHere },
        { true, T::Unknown, false, S::RunHere },
        { true, T::Unknown, true, S::RunHere },
        // A per-machine one runs where it has the rights or the system has no elevation,
        { false, T::Elevated, false, S::RunHere },
        { false, T::Elevated, true, S::RunHere },
        { false, T::Unknown, false, S::RunHere },
        { false, T::Unknown, true, S::RunHere },
        // asks for them once, and stops when a run started so still lacks them.
        { false, T::NotElevated, false, S::Relaunch },
        { false, T::NotElevated, true, S::Impossible },
    };
    for (Case const & c : cases)
        EXPECT_EQ (c.step, DecideElevation (c.perUser, c.token, c.relaunched))
            << "per user " << c.perUser << ", token " << static_cast<int> (c.token) << ", relaunched " << c.relaunched;
}

TEST (ElevationDecision, MarkerAndArgumentsPassedOn)
{
    struct Case
    {
        std::vector<char const *> argv;
        bool marked;
        char const * parameters;
    } const cases [] = {
        { { "Uninstall.exe" }, false, "/elevated" },
        { { "Uninstall.exe", "/elevated" }, true, "\"/elevated\" /elevated" },
        { { "Uninstall.exe", "/ELEVATED" }, true, "\"/ELEVATED\" /elevated" },
        { { "Uninstall.exe", "/elevatedx" }, false, "\"/elevatedx\" /elevated" },
        { { "C:\\Program Files\\Vantrel\\Uninstall.exe", "/quiet", "/log", "C:\\Logs\\a b\\" }, false,
          "\"/quiet\" \"/log\" \"C:\\Logs\\a b\\\\\" /elevated" },
    };
    for (Case const & c : cases)
    {
        std::vector<char *> argv;
        for (char const * arg : c.argv)
            argv.push_back (const_cast<char *> (arg));
        int const argc = static_cast<int> (argv.size ());
        EXPECT_EQ (c.marked, HasElevatedMarker (argc, argv.data ())) << c.parameters;
        EXPECT_EQ (c.parameters, RelaunchParameters (argc, argv.data ()));
    }
}

TEST (ElevationDecision, OptionsAreNeverCloneMode)
{
    struct Case
    {
        std::vector<char const *> argv;
        bool clone;
    } const cases [] = {
        { { "Uninstall.exe" }, false },
        { { "Uninstall.exe", "/elevated" }, false },
        { { "Uninstall.exe", "/quiet", "C:\\Vantrel" }, false },
        { { "0x0000002C", "C:\\Vantrel" }, true },
        { { "Uninstall.exe", "C:\\Vantrel" }, true },
        { { "Uninstall.exe", "" }, true },
    };
    for (Case const & c : cases)
    {
        std::vector<char *> argv;
        for (char const * arg : c.argv)
            argv.push_back (const_cast<char *> (arg));
        EXPECT_EQ (c.clone, IsCloneCommandLine (static_cast<int> (argv.size ()), argv.data ())) << c.argv.back ();
    }
}

static TestKit::ChildRegistration tokenState ("token-state", [] (int, char **) -> int {
    return static_cast<int> (GetElevationState ());
});

// What Wine reports: every process has the full token; the linked one is limited.
TEST (ElevationDecision, TokenAsThisSystemReportsIt)
{
    ::SetLastError (0xdeadbeef);
    EXPECT_EQ (ElevationState::Elevated, GetElevationState ());
    EXPECT_EQ (0u, ::GetLastError ());
    TestKit::ChildProcess limited = TestKit::ChildProcess::Limited (TestKit::SelfPath (), "--child token-state");
    EXPECT_EQ (static_cast<DWORD> (ElevationState::NotElevated), limited.ExitCode (Long));
}

// ---------------------------------------------------------------- real runs

namespace
{
    class ElevationRun : public ::testing::Test
    {
    protected:
        ElevationRun () : _root ("elevation"), _program (_root / "Vantrel"), _catalog (_root / "Catalog") {}

        void SetUp () override
        {
            ClearProduct ();
            TestKit::MakeDirs (_program);
            ASSERT_TRUE (::CopyFileA ((TestKit::ProgramFolder () + "\\Uninstall.exe").c_str (),
                                      Uninstaller ().c_str (), FALSE));
            TestKit::WriteFile (_program + "\\Vantrel.exe");
            TestKit::ChildProcess maker (TestKit::ProgramFolder () + "\\MakeCatalog.exe",
                                         TestKit::Quote (_catalog) + " 0 1");
            ASSERT_EQ (0u, maker.ExitCode (Long));
        }
        void TearDown () override { ClearProduct (); }

        void ClearProduct ()
        {
            TestKit::DeleteKeyTree (HKEY_CURRENT_USER, MakerKey);
            TestKit::DeleteKeyTree (HKEY_LOCAL_MACHINE, MakerKey);
            TestKit::WaitUntilNoCloneCopies (30000);
            TestKit::RemoveEmptyCloneFolders ();
        }

        void Install (HKEY hive)
        {
            TestKit::SetStringValue (hive, ProductKey, "ProgramPath", _program.c_str ());
            TestKit::SetStringValue (hive, ProductKey, "CatalogPath", _catalog.c_str ());
        }

        std::string Uninstaller () const { return _program + "\\Uninstall.exe"; }

        bool NothingRemoved (HKEY hive) const
        {
            return TestKit::PathExists (_program + "\\Vantrel.exe") && TestKit::PathExists (Uninstaller ()) &&
                   TestKit::PathExists (_catalog) && TestKit::KeyExists (hive, ProductKey) &&
                   TestKit::CloneCopies ().empty ();
        }

        // The box of the run that the started one started in its turn.
        TestKit::BoxReport ReadImpossibleBox (TestKit::ChildProcess const & app)
        {
            TestKit::BoxAnswerer read (Caption, TestKit::NoAnswer, Long);
            TestKit::BoxReport box = read.Result ();
            EXPECT_TRUE (box.found) << TestKit::DescribeWindows (0);
            EXPECT_EQ (TestKit::ElevationImpossibleText, box.text);
            EXPECT_NE (app.Id (), box.processId) << "no second run";
            EXPECT_EQ (app.Id (), ParentOf (box.processId));
            EXPECT_NE ("none", box.icon);
            EXPECT_EQ (nullptr, box.owner);
            EXPECT_TRUE (box.HasButton (IDOK));
            EXPECT_TRUE (app.IsRunning ()) << "the first run waits for the second";
            return box;
        }

        TestKit::ScratchFolder _root;
        std::string _program;
        std::string _catalog;
    };
}

// Started without the rights (from its own folder, as Explorer starts it), the
// per-machine uninstaller starts one run asking for them; that run, not
// granted them, says so and removes nothing, and starts no further run.
TEST_F (ElevationRun, PerMachineStartsOneElevatedRunThatStopsWhenNotGranted)
{
    Install (HKEY_LOCAL_MACHINE);
    TestKit::ChildProcess app = TestKit::ChildProcess::Limited (Uninstaller (), "", _program);
    TestKit::BoxReport const box = ReadImpossibleBox (app);
    ASSERT_TRUE (box.found);
    EXPECT_EQ (1, TestKit::CountWindows (Caption));
    ASSERT_TRUE (TestKit::PressButton (box.window, IDOK));
    EXPECT_EQ (0u, app.ExitCode (Long));
    EXPECT_TRUE (TestKit::StaysAbsent (Caption, 2000));
    EXPECT_TRUE (NothingRemoved (HKEY_LOCAL_MACHINE));
}

// The first run ends with the exit code of the run it started, all 32 bits of it.
TEST_F (ElevationRun, ExitCodeOfTheElevatedRunIsPassedOn)
{
    Install (HKEY_LOCAL_MACHINE);
    TestKit::ChildProcess app = TestKit::ChildProcess::Limited (Uninstaller (), "");
    TestKit::BoxReport const box = ReadImpossibleBox (app);
    ASSERT_TRUE (box.found);
    Win::KernelHandle second (::OpenProcess (PROCESS_TERMINATE | SYNCHRONIZE, FALSE, box.processId));
    ASSERT_TRUE (second.IsValid ());
    ASSERT_TRUE (::TerminateProcess (second.Get (), 0xC0DE1603));
    ::WaitForSingleObject (second.Get (), Long);
    EXPECT_EQ (0xC0DE1603u, app.ExitCode (Long));
    EXPECT_TRUE (NothingRemoved (HKEY_LOCAL_MACHINE));
}

// A per-user installation never asks for elevation: the run started is the
// one that shows the dialog and removes the product.
TEST_F (ElevationRun, PerUserRunsWithoutElevation)
{
    Install (HKEY_CURRENT_USER);
    TestKit::ChildProcess app = TestKit::ChildProcess::Limited (Uninstaller (), "");
    HWND dlg = TestKit::WaitForWindow (Caption, Long, "#32770", app.Id ());
    ASSERT_NE (nullptr, dlg) << TestKit::DescribeWindows (0);
    ASSERT_NE (nullptr, ::GetDlgItem (dlg, 1001));
    TestKit::PressButton (dlg, 1001);
    // The dialog has the boxes' caption and class: the box is looked for once it is gone.
    ASSERT_TRUE (TestKit::WaitGone (dlg, Long));
    {
        TestKit::BoxAnswerer answer (Caption, IDOK, Long, app.Id ());
        ASSERT_TRUE (answer.Result ().found);
        EXPECT_EQ (TestKit::CompletionText, answer.Result ().text);
    }
    EXPECT_EQ (0u, app.ExitCode (Long));
    EXPECT_FALSE (TestKit::PathExists (_program + "\\Vantrel.exe"));
    EXPECT_FALSE (TestKit::PathExists (_catalog));
    EXPECT_FALSE (TestKit::KeyExists (HKEY_CURRENT_USER, ProductKey));
    EXPECT_TRUE (TestKit::WaitUntilNoCloneCopies (Long));
}
