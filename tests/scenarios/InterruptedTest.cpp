// Uninstalls cut short, then run again as a user would: from the system's list
// of installed programs (wine uninstaller --remove). The first run is the
// program's own build with step marks that end it at a named mark, as a crash
// or the Task Manager would (TerminateProcess: nothing of it runs afterwards);
// or the state such a run leaves is staged directly. Afterwards the whole
// machine state is read back: everything of the product gone, every foreign
// item kept, nothing listed, no clone process left.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KillAtMark.h"
#include "ScenarioFixture.h"
#include "support/Links.h"
#include "support/ScratchFolder.h"
#include "support/ScratchKey.h"
#include "support/SystemReason.h"

using namespace ScenarioKit;

namespace
{
    char const CloneName [] = "Clone.exe";

    // Running copies of the uninstaller in clone mode, of any run.
    int CountClones ()
    {
        int count = 0;
        if (!TestKit::ForEachProcess ([&] (PROCESSENTRY32 const & entry) {
                count += ::lstrcmpiA (entry.szExeFile, CloneName) == 0;
            }))
            return -1;
        return count;
    }

    bool WaitUntilNoClones (DWORD ms)
    {
        for (DWORD waited = 0; waited < ms && CountClones () != 0; waited += 100)
            ::Sleep (100);
        return CountClones () == 0;
    }

    bool IsListed ()
    {
        return InstalledProgramsList ().find ("Vantrel|||Vantrel") != std::string::npos;
    }

    class Interrupted : public Scenario
    {
    protected:
        // A standard installation with foreign items beside it.
        Stage::Options WithCanaries () const
        {
            Stage::Options o = Standard ();
            o.canaries = true;
            return o;
        }

        // Started from the system's list; answers dialog 103, and the catalog
        // question with Yes when one comes. Gives the completion box's text.
        std::string RunFromTheList (bool catalogQuestion = false)
        {
            TestKit::ChildProcess list (SystemUninstaller, "--remove Vantrel");
            Confirm ();
            if (catalogQuestion)
            {
                TestKit::BoxAnswerer box (Caption, IDYES, Long);
                EXPECT_TRUE (box.Result ().found) << "no question about the catalog";
                EXPECT_EQ (std::string (TestKit::UnreadableCatalogText) +
                               "\nCannot find global database: Run setup again.\nSystem tells us: " +
                               TestKit::SystemReason (ERROR_FILE_NOT_FOUND) + "\n\n" + TestKit::UnreadableCatalogQuestion,
                           box.Result ().text);
            }
            std::string const text = AnswerCompletion ();
            EXPECT_EQ (0u, list.ExitCode (Long));
            return text;
        }

        // Everything a full run removes is gone, every foreign item is kept,
        // the product is no longer listed and no clone is left; of the clones'
        // folders only the last run's own stays (until the next restart).
        void ExpectFinished (std::vector<Stage::Item> const & before)
        {
            std::vector<Stage::Item> const after = Stage::TakeReport ();
            ExpectCanariesKept (before, after);
            ExpectAllRemoved (after, true, KeptByForeignItems ());
            EXPECT_FALSE (IsListed ());
            EXPECT_TRUE (WaitUntilNoClones (30000));
            EXPECT_LE (Stage::CloneFolders ().size (), 1u);
        }
    };
}

// ---------------------------------------------------------------- killed at a step mark

struct KillPoint
{
    char const * name;
    char const * mark;      // empty: killed from outside while the completion box is up
};

class KilledRun : public Interrupted, public testing::WithParamInterface<KillPoint>
{
};

TEST_P (KilledRun, NextRunFromTheListFinishes)
{
    Stage::Options o = WithCanaries ();
    o.uninstaller = Stage::Join (TestKit::ProgramFolder (), "UninstallKillable.exe");
    Stage::Install (o);
    std::vector<Stage::Item> const before = Stage::TakeReport ();
    {
        bool const fromOutside = *GetParam ().mark == '\0';
        TestKit::ChildProcess run = [&] {
            TestKit::ScopedEnvironment kill (KillAtVariable, fromOutside ? nullptr : GetParam ().mark);
            return StartInstalled ();
        } ();
        Confirm (run.Id ());
        if (fromOutside)
        {
            ASSERT_NE (nullptr, TestKit::WaitForWindow (Caption, Long, "#32770", run.Id ())) << "no completion box";
            run.Terminate ();
        }
        else
        {
            EXPECT_EQ (KilledExitCode, run.ExitCode (Long)) << "not killed at its mark";
        }
    }
    // No clone waits for ever: one not yet let go went with its uninstaller,
    // one let go has done its work.
    EXPECT_TRUE (WaitUntilNoClones (30000));
    // While anything of it remains, the product is listed, with its uninstaller.
    if (IsListed ())
    {
        EXPECT_TRUE (IsPresent (Stage::TakeReport (), InProgramFolder ("Uninstall.exe")));
        EXPECT_EQ (CompletionText, RunFromTheList ());
    }
    WaitForClone ();
    ExpectFinished (before);
}

INSTANTIATE_TEST_SUITE_P (
    AtEachMark, KilledRun,
    testing::Values (KillPoint { "AfterTheDialog", "dialog closed" },
                     KillPoint { "AfterTheProjectCheck", "project check" },
                     KillPoint { "AfterClosingThePrograms", "running programs closed" },
                     KillPoint { "WithTheCloneSuspended", "clone ready" },
                     KillPoint { "AfterTheFirstProgramFile", "program file#1" },
                     KillPoint { "AmidTheHelpPages", "program file#2" },
                     KillPoint { "AfterHelp", "sub-folder#1" },
                     KillPoint { "AfterImages", "sub-folder#3" },
                     KillPoint { "BeforeTheCatalog", "catalog" },
                     KillPoint { "AfterTheFileStep", "program files" },
                     KillPoint { "AfterTheShortcuts", "shortcuts" },
                     KillPoint { "AfterAppPaths", "registry entry#1" },
                     KillPoint { "AfterTheProviderRegistration", "registry entry#2" },
                     KillPoint { "AfterTheMachineProductKey", "registry entry#3" },
                     KillPoint { "AfterTheUserKeys", "registry entry#6" },
                     KillPoint { "AfterTheRegistryStep", "registry" },
                     KillPoint { "AfterTheCheck", "remainder checked" },
                     KillPoint { "WithTheCloneLetGo", "clone released" },
                     KillPoint { "AfterTheUninstallEntry", "uninstall entry" },
                     KillPoint { "BeforeTheCompletionBox", "box requested" },
                     KillPoint { "WhileTheCompletionBoxIsUp", "" }),
    [] (testing::TestParamInfo<KillPoint> const & info) { return std::string (info.param.name); });

// ---------------------------------------------------------------- the states a cut-short run leaves

class InterruptedState : public Interrupted, public testing::WithParamInterface<int>
{
};

TEST_P (InterruptedState, NextRunFromTheListFinishes)
{
    Stage::Options o = WithCanaries ();
    o.interrupted = GetParam ();
    Stage::Install (o);
    std::vector<Stage::Item> const before = Stage::TakeReport ();
    ASSERT_TRUE (IsListed ());
    ASSERT_TRUE (IsPresent (before, InProgramFolder ("Uninstall.exe")));

    // A catalog without its database cannot be read: the user is asked.
    EXPECT_EQ (CompletionText, RunFromTheList (GetParam () == Stage::SwitchFileGone));
    WaitForClone ();
    ExpectFinished (before);
}

INSTANTIATE_TEST_SUITE_P (Staged, InterruptedState, testing::Range (1, Stage::LastInterrupted + 1),
                          [] (testing::TestParamInfo<int> const & info) {
                              return std::string (Stage::InterruptedNames [info.param]);
                          });

// ---------------------------------------------------------------- what remains is named, and can be finished

TEST_F (Interrupted, DeniedMachineKeyIsNamedAndTheProductStaysListed)
{
    Stage::Install (WithCanaries ());
    std::vector<Stage::Item> const before = Stage::TakeReport ();
    {
        // The machine's product key may be read but not changed, as for a standard user.
        TestKit::WriteDeniedKey denied (HKEY_LOCAL_MACHINE, Stage::ProductKey, KEY_WOW64_64KEY);
        EXPECT_EQ (std::string (TestKit::NotCompletedText) + "\n" +
                       TestKit::RemainderLine ("HKEY_LOCAL_MACHINE\\Software\\Quorvance\\Vantrel", ERROR_ACCESS_DENIED) + "\n\n" +
                       TestKit::StaysListedLine,
                   RunFromTheList ());
        EXPECT_TRUE (WaitUntilNoClones (30000));
        std::vector<Stage::Item> const after = Stage::TakeReport ();
        // Every other item went; the key, the entry and the uninstaller stay.
        ExpectAllRemoved (after, true,
                          { Stage::GetLayout ().programFolder, InProgramFolder ("Help"),
                            Stage::Join (Stage::GetLayout ().programs, Stage::MakerGroup),
                            InProgramFolder ("Uninstall.exe"), "HKLM\\Software\\Quorvance\\Vantrel",
                            "HKLM\\Software\\Quorvance\\Vantrel [ProgramPath]",
                            "HKLM\\Software\\Quorvance\\Vantrel [CatalogPath]",
                            "HKLM\\Software\\Quorvance\\Vantrel\\Options\\Merge",
                            "HKLM\\" + std::string (Stage::UninstallKey),
                            "HKLM\\" + std::string (Stage::UninstallKey) + " [UninstallString]",
                            "HKLM\\" + std::string (Stage::UninstallKey) + " [QuietUninstallString]" });
        EXPECT_TRUE (IsPresent (after, InProgramFolder ("Uninstall.exe")));
        EXPECT_TRUE (IsPresent (after, "HKLM\\Software\\Quorvance\\Vantrel"));
        EXPECT_TRUE (IsListed ());
    }
    // Allowed again: the next run from the list finishes.
    EXPECT_EQ (CompletionText, RunFromTheList ());
    WaitForClone ();
    ExpectFinished (before);
}

// ---------------------------------------------------------------- earlier runs' clean rooms

TEST_F (Interrupted, EarlierCleanRoomsThatNothingHoldsAreSwept)
{
    Stage::Install (Standard ());
    std::string const temp = Stage::GetLayout ().tempFolder;
    auto room = [&temp] (std::string const & digits) { return Stage::Join (temp, "Vantrel-" + digits); };
    std::string const hex = "0123456789ABCDEF0123456789ABCDEF";
    struct Case
    {
        char const * name;
        std::string folder;
        std::vector<std::string> files;
        bool swept;
    } const cases [] = {
        { "empty", room (hex), {}, true },
        { "a truncated copy", room ("1" + hex.substr (1)), { CloneName }, true },
        { "lower-case digits", room ("abcdef" + hex.substr (6)), { CloneName }, true },
        { "a copy still held", room ("2" + hex.substr (1)), { CloneName }, false },
        { "something else beside the copy", room ("3" + hex.substr (1)), { CloneName, "notes.txt" }, false },
        { "a sub-folder", room ("4" + hex.substr (1)), { "sub\\Clone.exe" }, false },
        { "31 digits", room (hex.substr (1)), { CloneName }, false },
        { "33 digits", room (hex + "0"), { CloneName }, false },
        { "not hexadecimal", room ("G" + hex.substr (1)), {}, false },
    };
    for (Case const & c : cases)
    {
        TestKit::MakeDirs (c.folder);
        for (std::string const & file : c.files)
            TestKit::WriteFile (Stage::Join (c.folder, file), "MZ");
    }
    // A file of that name shape, and a link of that name shape to a folder with a copy.
    std::string const file = room ("5" + hex.substr (1));
    TestKit::WriteFile (file, "not a folder");
    TestKit::ScratchFolder target ("clean-room-link-target");
    TestKit::WriteFile (target / CloneName, "MZ");
    std::string const link = room ("6" + hex.substr (1));
    bool const linked = TestKit::MakeFolderLink (link, target.Path ());
    HANDLE held = ::CreateFileA ((cases [3].folder + "\\" + CloneName).c_str (), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    ASSERT_NE (INVALID_HANDLE_VALUE, held);

    TestKit::ChildProcess run = StartInstalled ();
    Confirm (run.Id ());
    CloseCompletion (run.Id ());
    EXPECT_EQ (0u, run.ExitCode (Long));
    EXPECT_TRUE (WaitUntilNoClones (30000));
    ::CloseHandle (held);

    for (Case const & c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (c.swept, !TestKit::PathExists (c.folder));
        if (!c.swept)
        {
            for (std::string const & name : c.files)
                EXPECT_TRUE (TestKit::PathExists (Stage::Join (c.folder, name))) << name;
        }
        TestKit::RemoveTree (c.folder);
    }
    EXPECT_TRUE (TestKit::PathExists (file));
    TestKit::RemoveTree (file);
    ASSERT_TRUE (linked) << "no directory link could be made here";
    // Neither followed nor removed.
    EXPECT_TRUE (TestKit::IsLink (link));
    EXPECT_TRUE (TestKit::PathExists (target / CloneName));
    TestKit::RemoveLink (link);
}
