// The uninstaller as the user meets it: the real Uninstall.exe, copied into a
// staged installation (product key, program files, catalog), driven through
// its confirmation dialog and its boxes.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/Handle.h"
#include "support/ChildProcess.h"
#include "support/CloneCopies.h"
#include "support/ScratchFolder.h"
#include "support/ScratchKey.h"
#include "support/SystemReason.h"
#include "support/UninstallerTexts.h"
#include "support/WindowProbe.h"
#include "uninstall/InstalledFiles.h"

namespace
{
    char const MakerKey [] = "Software\\Quorvance";
    char const ProductKey [] = "Software\\Quorvance\\Vantrel";
    using TestKit::CompletionText;
    using TestKit::ProjectsText;
    char const * const Caption = TestKit::UninstallerCaption;
    DWORD const Long = 60000;

    char const MutexHeld [] = "VantrelSequenceTest.MutexHeld";
    char const MutexRelease [] = "VantrelSequenceTest.MutexRelease";

    // Another program of the product's: holds the catalog's lock until told to let go.
    int HoldCatalogMutex (int, char **)
    {
        // The mutex is created unowned and taken only by the wait below, so if another process
        // already holds the lock the child gives up after ten seconds with exit code 1 and never
        // raises MutexHeld.
        HANDLE mutex = ::CreateMutexA (nullptr, FALSE, "GlobalCatalogMutex");
        // The release event must already exist when the child starts; otherwise the handle is null
        // and the child returns 1 without touching the lock.
        HANDLE release = ::OpenEventA (SYNCHRONIZE, FALSE, MutexRelease);
        if (mutex == nullptr || release == nullptr || ::WaitForSingleObject (mutex, 10000) != WAIT_OBJECT_0)
            return 1;
        // Raised only after the wait has given ownership, so the test's `held.Wait` returning
        // means the lock is really taken.
        TestKit::ReadySignal::Raise (MutexHeld);
        ::WaitForSingleObject (release, 120000);
        ::ReleaseMutex (mutex);
        ::CloseHandle (release);
        ::CloseHandle (mutex);
        // The RetryAfterRelease case checks this 0 once it has set the release event.
        return 0;
    }
    // The name matches the argument given to `ChildProcess::Self` in AsksToCloseVantrel, which is
    // how the child ends up in `HoldCatalogMutex`.
    TestKit::ChildRegistration holdMutex ("hold-catalog-mutex", HoldCatalogMutex);

    // Polls every 100 ms until the path is gone or `ms` has passed; the result comes from a last
    // check, so a path that vanishes right at the limit still counts as gone. With `ms` = 60000
    // that is at most 600 sleeps.
    bool WaitUntilGone (std::string const & path, DWORD ms)
    {
        for (DWORD waited = 0; waited < ms && TestKit::PathExists (path); waited += 100)
            ::Sleep (100);
        return !TestKit::PathExists (path);
    }

    std::string ClassOf (HWND win)
    {
        // On failure the empty string stays, so a comparison with "VantrelUninstall" fails rather
        // than reading stray bytes; longer class names are cut to 63 characters.
        char name [64] = "";
        ::GetClassNameA (win, name, sizeof (name));
        return name;
    }

    // Each test gets a scratch root with the program folder and the catalog folder under it: SetUp
    // stages the installation, and each test makes its own catalog and starts the copied
    // uninstaller.
    class Uninstall : public ::testing::Test
    {
    protected:
        // `_root` is declared first and so is built first; the other two paths are derived from
        // it.
        Uninstall ()
            : _root ("sequence"),
              _program (_root / "Vantrel"),
              _catalog (_root / "Catalog")
        {}

        // Order: clear whatever an earlier run left, make the program folder, copy the built
        // Uninstall.exe into it, write the program files, then point the product key at both
        // folders.
        void SetUp () override
        {
            ClearProduct ();
            TestKit::MakeDirs (_program);
            // Overwrites any existing copy; a failed copy ends the test before it starts anything.
            ASSERT_TRUE (::CopyFileA ((TestKit::ProgramFolder () + "\\Uninstall.exe").c_str (),
                                      Uninstaller ().c_str (), FALSE));
            TestKit::WriteFile (_program + "\\Vantrel.exe");
            TestKit::WriteFile (_program + "\\Dispatcher.exe", "x", true);
            // One file in each of the help and image folders, so their removal as folders is
            // exercised too.
            TestKit::WriteFile (_program + "\\" + HelpFolderName + "\\" + HelpFiles [0]);
            TestKit::WriteFile (_program + "\\" + ImagesFolderName + "\\" + ImageFiles [0]);
            // The product key's paths tie this copy of the uninstaller to its installation:
            // FolderThatIsNoInstallationRemovesNothing changes ProgramPath to break that tie.
            TestKit::SetStringValue (HKEY_CURRENT_USER, ProductKey, "ProgramPath", _program.c_str ());
            TestKit::SetStringValue (HKEY_CURRENT_USER, ProductKey, "CatalogPath", _catalog.c_str ());
        }

        // Runs even after a failed assertion, so the next test starts from the same state.
        void TearDown () override { ClearProduct (); }

        void ClearProduct ()
        {
            // Both hives are cleared because PerMachineInstallationIsRemovedAlike writes the
            // product key under HKEY_LOCAL_MACHINE.
            TestKit::DeleteKeyTree (HKEY_CURRENT_USER, MakerKey);
            TestKit::DeleteKeyTree (HKEY_LOCAL_MACHINE, MakerKey);
            // A clone of an earlier run may still be on its way out.
            TestKit::WaitUntilNoCloneCopies (30000);
            TestKit::RemoveEmptyCloneFolders ();
        }

        // Runs MakeCatalog.exe with the catalog path quoted, then the counts of live and removed
        // projects; for example `MakeCatalog (1, 1)` passes the path followed by `1 1`.
        void MakeCatalog (int live, int removed)
        {
            TestKit::ChildProcess maker (TestKit::ProgramFolder () + "\\MakeCatalog.exe",
                                         "\"" + _catalog + "\" " + std::to_string (live) + " " +
                                             std::to_string (removed));
            ASSERT_EQ (0u, maker.ExitCode (Long));
        }

        // The staged copy in the program folder, not the built one it was copied from.
        std::string Uninstaller () const { return _program + "\\Uninstall.exe"; }
        TestKit::ChildProcess Start () const { return TestKit::ChildProcess (Uninstaller (), ""); }

        // Dialog 103 of that process; it carries the buttons 1001 and 1002.
        static HWND WaitForDialog (TestKit::ChildProcess const & app)
        {
            // Message boxes share the dialog class #32770 and this caption, so the check for
            // control 1001 is what tells the confirmation dialog apart from a box.
            HWND dlg = TestKit::WaitForWindow (Caption, Long, "#32770", app.Id ());
            return dlg != nullptr && ::GetDlgItem (dlg, 1001) != nullptr ? dlg : nullptr;
        }

        bool NothingRemoved () const
        {
            // True only when all five hold at once; it looks at the product key in
            // HKEY_CURRENT_USER only.
            return TestKit::PathExists (_program + "\\Vantrel.exe") && TestKit::PathExists (Uninstaller ()) &&
                   TestKit::PathExists (_catalog) && TestKit::KeyExists (HKEY_CURRENT_USER, ProductKey) &&
                   TestKit::CloneCopies ().empty ();
        }

        // Everything is gone once the uninstaller and then its clone have ended.
        void ExpectAllRemoved (HKEY hive = HKEY_CURRENT_USER) const
        {
            // These are checked at once, since callers check them only after the uninstaller has
            // exited.
            EXPECT_FALSE (TestKit::PathExists (_program + "\\Vantrel.exe"));
            EXPECT_FALSE (TestKit::PathExists (_program + "\\Dispatcher.exe"));
            EXPECT_FALSE (TestKit::PathExists (_program + "\\" + HelpFolderName));
            EXPECT_FALSE (TestKit::PathExists (_catalog));
            EXPECT_FALSE (TestKit::KeyExists (hive, ProductKey));
            // The uninstaller, its folder and the clones go only after the uninstaller has exited,
            // so each of them is waited for, up to a minute.
            EXPECT_TRUE (WaitUntilGone (Uninstaller (), Long));
            EXPECT_TRUE (WaitUntilGone (_program, Long));
            EXPECT_TRUE (TestKit::WaitUntilNoCloneCopies (Long));
        }

        // After the dialog has gone: the completion box, answered with OK.
        void ExpectCompletionBox (TestKit::ChildProcess const & app)
        {
            // Looks for a box with this caption in that process for up to a minute and presses OK;
            // `Result` reports what was found.
            TestKit::BoxAnswerer answer (Caption, IDOK, Long, app.Id ());
            TestKit::BoxReport const & box = answer.Result ();
            ASSERT_TRUE (box.found);
            EXPECT_EQ (CompletionText, box.text);
            // The system icons are handles of each process under Wine: only their presence is seen from here.
            EXPECT_NE ("none", box.icon);
            // The box is owned by the uninstaller's hidden main window, the same one that owns the
            // confirmation dialog.
            EXPECT_EQ ("VantrelUninstall", box.ownerClass);
        }

        TestKit::ScratchFolder _root;
        std::string _program;
        std::string _catalog;
    };
}

TEST_F (Uninstall, NoWaitRemovesNothingAndEscapeIsNotAnAnswer)
{
    // Only removed projects, so no projects question comes between the dialog and the end.
    MakeCatalog (0, 1);
    TestKit::ChildProcess app = Start ();
    HWND dlg = WaitForDialog (app);
    ASSERT_NE (nullptr, dlg);

    TestKit::BoxReport d = TestKit::ReadDialog (dlg);
    EXPECT_EQ ("No, Wait!", d.ButtonText (1002));
    EXPECT_EQ ("Yes, Remove Vantrel", d.ButtonText (1001));
    // 1002 is the default, which is why Enter below means "No, Wait!".
    EXPECT_EQ (1002, d.defaultId);
    char text [128] = "";
    ::GetDlgItemTextA (dlg, 1000, text, sizeof (text));
    EXPECT_STREQ ("This program will remove Vantrel from your computer.", text);
    EXPECT_EQ ("VantrelUninstall", ClassOf (::GetWindow (dlg, GW_OWNER)));

    TestKit::PressKey (dlg, VK_ESCAPE);
    // False from WaitGone means the dialog is still there after 1.5 s: neither Escape nor WM_CLOSE
    // answers it.
    EXPECT_FALSE (TestKit::WaitGone (dlg, 1500));
    ::PostMessageA (dlg, WM_CLOSE, 0, 0);
    EXPECT_FALSE (TestKit::WaitGone (dlg, 1500));

    // Enter takes the default button, "No, Wait!". No box follows: the process ends by itself.
    TestKit::PressKey (dlg, VK_RETURN);
    // Declining still ends with exit code 0.
    EXPECT_EQ (0u, app.ExitCode (Long));
    EXPECT_TRUE (NothingRemoved ());
}

TEST_F (Uninstall, YesWithoutLiveProjectsRemovesEverything)
{
    // No live projects: the completion box follows the dialog with no question in between.
    MakeCatalog (0, 2);
    TestKit::ChildProcess app = Start ();
    HWND dlg = WaitForDialog (app);
    ASSERT_NE (nullptr, dlg);
    TestKit::PressButton (dlg, 1001);
    ASSERT_TRUE (TestKit::WaitGone (dlg, Long));
    ExpectCompletionBox (app);
    EXPECT_EQ (0u, app.ExitCode (Long));
    ExpectAllRemoved ();
}

TEST_F (Uninstall, PerMachineInstallationIsRemovedAlike)
{
    // Removes the key SetUp wrote, so only the per-machine key names the installation.
    TestKit::DeleteKeyTree (HKEY_CURRENT_USER, MakerKey);
    TestKit::SetStringValue (HKEY_LOCAL_MACHINE, ProductKey, "ProgramPath", _program.c_str ());
    TestKit::SetStringValue (HKEY_LOCAL_MACHINE, ProductKey, "CatalogPath", _catalog.c_str ());
    MakeCatalog (0, 0);
    TestKit::ChildProcess app = Start ();
    HWND dlg = WaitForDialog (app);
    ASSERT_NE (nullptr, dlg);
    TestKit::PressButton (dlg, 1001);
    ASSERT_TRUE (TestKit::WaitGone (dlg, Long));
    ExpectCompletionBox (app);
    EXPECT_EQ (0u, app.ExitCode (Long));
    // The key checked for removal is the per-machine one written above.
    ExpectAllRemoved (HKEY_LOCAL_MACHINE);
}

// `answer` is the button or key given to the projects question, `removed` is whether everything
// should then be gone, and `name` becomes the test's name suffix.
struct ProjectsCase
{
    int answer;
    bool removed;
    char const * name;
};

// Only joins the fixture with a parameter; it adds nothing of its own.
class UninstallWithProjects : public Uninstall, public ::testing::WithParamInterface<ProjectsCase>
{
};

TEST_P (UninstallWithProjects, QuestionDefaultsToNo)
{
    // One live project is what brings the projects question between the confirmation and the
    // completion box.
    MakeCatalog (1, 1);
    TestKit::ChildProcess app = Start ();
    HWND dlg = WaitForDialog (app);
    ASSERT_NE (nullptr, dlg);
    TestKit::PressButton (dlg, 1001);
    ASSERT_TRUE (TestKit::WaitGone (dlg, Long));
    {
        // With `KeyEnter` the box takes its default button, IDNO, so that case must end like No.
        TestKit::BoxAnswerer answer (Caption, GetParam ().answer, Long, app.Id ());
        TestKit::BoxReport const & box = answer.Result ();
        ASSERT_TRUE (box.found);
        EXPECT_EQ (ProjectsText, box.text);
        // The system icons are handles of each process under Wine: only their presence is seen from here.
        EXPECT_NE ("none", box.icon);
        EXPECT_EQ (IDNO, box.defaultId);
        EXPECT_TRUE (box.HasButton (IDYES));
        EXPECT_TRUE (box.HasButton (IDNO));
        EXPECT_EQ ("VantrelUninstall", box.ownerClass);
    }
    // Only Yes goes on to the completion box; No and Enter end the process with no further box and
    // nothing removed.
    if (GetParam ().removed)
    {
        ExpectCompletionBox (app);
        EXPECT_EQ (0u, app.ExitCode (Long));
        ExpectAllRemoved ();
    }
    else
    {
        EXPECT_EQ (0u, app.ExitCode (Long));
        EXPECT_TRUE (NothingRemoved ());
    }
}

// Test names end in "Enter", "No" and "Yes", taken from each case's `name`.
INSTANTIATE_TEST_SUITE_P (Answers, UninstallWithProjects,
                          ::testing::Values (ProjectsCase { TestKit::KeyEnter, false, "Enter" },
                                             ProjectsCase { IDNO, false, "No" },
                                             ProjectsCase { IDYES, true, "Yes" }),
                          [] (::testing::TestParamInfo<ProjectsCase> const & info) {
                              return std::string (info.param.name);
                          });

TEST_F (Uninstall, SecondStartBringsTheFirstDialogForward)
{
    MakeCatalog (0, 0);
    TestKit::ChildProcess first = Start ();
    HWND dlg = WaitForDialog (first);
    ASSERT_NE (nullptr, dlg);

    // Started while the first instance is still showing its dialog.
    TestKit::ChildProcess second = Start ();
    EXPECT_EQ (0u, second.ExitCode (Long));
    EXPECT_EQ (dlg, ::GetForegroundWindow ());
    EXPECT_TRUE (first.IsRunning ());
    // The count is not limited to one process, so a dialog from the second instance would make it
    // 2.
    EXPECT_EQ (1, TestKit::CountWindows (Caption, "#32770"));

    // 1002 is "No, Wait!", so the first instance ends and nothing is removed.
    TestKit::PressButton (dlg, 1002);
    EXPECT_EQ (0u, first.ExitCode (Long));
    EXPECT_TRUE (NothingRemoved ());
}

TEST_F (Uninstall, FolderThatCannotBeListedIsNamedAndTheUninstallerStays)
{
    MakeCatalog (0, 0);
    // A "Help" that is a file cannot be listed as a folder: it stays, and
    // every other item goes all the same.
    TestKit::RemoveTree (_program + "\\" + HelpFolderName);
    // A file at the help folder's path, which the uninstaller cannot list as a folder.
    TestKit::WriteFile (_program + "\\" + HelpFolderName, "not a folder");
    TestKit::ChildProcess app = Start ();
    HWND dlg = WaitForDialog (app);
    ASSERT_NE (nullptr, dlg);
    TestKit::PressButton (dlg, 1001);
    ASSERT_TRUE (TestKit::WaitGone (dlg, Long));
    {
        TestKit::BoxAnswerer answer (Caption, IDOK, Long, app.Id ());
        // The box text must begin with NotCompletedText, a newline and the full path of the Help
        // item that stayed.
        std::string const head = std::string (TestKit::NotCompletedText) + "\n" + _program + "\\" + HelpFolderName;
        ASSERT_TRUE (answer.Result ().found);
        EXPECT_EQ (head, answer.Result ().text.substr (0, head.size ()));
        // StaysListedLine may stand anywhere after that head.
        EXPECT_NE (std::string::npos, answer.Result ().text.find (TestKit::StaysListedLine));
    }
    EXPECT_EQ (0u, app.ExitCode (Long));

    EXPECT_FALSE (TestKit::PathExists (_program + "\\Vantrel.exe"));
    EXPECT_FALSE (TestKit::PathExists (_catalog));
    // Without an Uninstall entry, the product key is what a later run finds
    // the installation by: it stays, and so does Uninstall.exe.
    EXPECT_TRUE (TestKit::KeyExists (HKEY_CURRENT_USER, ProductKey));
    // The clone is waited for first, so the uninstaller being still there afterwards is its final
    // state, not a removal still under way.
    EXPECT_TRUE (TestKit::WaitUntilNoCloneCopies (Long));
    EXPECT_TRUE (TestKit::PathExists (Uninstaller ()));
    EXPECT_TRUE (TestKit::PathExists (_program + "\\" + HelpFolderName));

    // Once the folder can be listed, the next run finishes.
    TestKit::RemoveTree (_program + "\\" + HelpFolderName);
    TestKit::ChildProcess again = Start ();
    dlg = WaitForDialog (again);
    ASSERT_NE (nullptr, dlg);
    TestKit::PressButton (dlg, 1001);
    ASSERT_TRUE (TestKit::WaitGone (dlg, Long));
    ExpectCompletionBox (again);
    EXPECT_EQ (0u, again.ExitCode (Long));
    ExpectAllRemoved ();
}

TEST_F (Uninstall, FailureThatEndsTheSequenceIsShown)
{
    MakeCatalog (0, 0);
    // A temporary folder that does not exist: the clone cannot be made, and
    // the sequence ends before anything is removed.
    std::string const missing = _root / "no such temp";
    // The lambda limits the two ScopedEnvironment objects to the start of this one child, which is
    // started while they are in force.
    TestKit::ChildProcess app = [&] {
        TestKit::ScopedEnvironment tmp ("TMP", missing.c_str ());
        TestKit::ScopedEnvironment temp ("TEMP", missing.c_str ());
        return Start ();
    } ();
    HWND dlg = WaitForDialog (app);
    ASSERT_NE (nullptr, dlg);
    TestKit::PressButton (dlg, 1001);
    ASSERT_TRUE (TestKit::WaitGone (dlg, Long));
    {
        // This box has the caption "Exception", not the uninstaller's caption.
        TestKit::BoxAnswerer answer ("Exception", IDOK, Long, app.Id ());
        TestKit::BoxReport const & box = answer.Result ();
        ASSERT_TRUE (box.found);
        // The system's reason in the middle is not compared: only the head and the tail are.
        std::string const head = "Vantrel Uninstaller problem: Cannot copy file\nSystem tells us: ";
        EXPECT_EQ (head, box.text.substr (0, head.size ()));
        // For example: "\nfrom: <program>\Uninstall.exe\nto: <root>\no such temp\Clone.exe".
        std::string const tail = "\nfrom: " + Uninstaller () + "\nto: " + missing + "\\Clone.exe";
        // The size check comes first: with a shorter text, `size () - tail.size ()` would wrap
        // around and `substr` would throw.
        ASSERT_GE (box.text.size (), tail.size ());
        EXPECT_EQ (tail, box.text.substr (box.text.size () - tail.size ()));
        EXPECT_NE ("none", box.icon);
        EXPECT_EQ ("VantrelUninstall", box.ownerClass);
    }
    EXPECT_EQ (0u, app.ExitCode (Long));
    ::Sleep (1000);
    EXPECT_TRUE (NothingRemoved ());
}

// Another program holds the catalog's lock and does not let go: within a
// minute a box asks the user to close Vantrel. Cancel stops before anything
// is removed; Retry, once the lock is free, goes on.
class CatalogInUse : public Uninstall, public ::testing::WithParamInterface<int>
{
};

TEST_P (CatalogInUse, AsksToCloseVantrel)
{
    MakeCatalog (0, 1);
    // Manual-reset and unset; it is created before the child starts so that the child's OpenEventA
    // finds it.
    Win::KernelHandle release (::CreateEventA (nullptr, TRUE, FALSE, MutexRelease));
    TestKit::ReadySignal held (MutexHeld);
    TestKit::ChildProcess holder = TestKit::ChildProcess::Self ("hold-catalog-mutex");
    // The catalog's lock is held before the uninstaller is started.
    ASSERT_TRUE (held.Wait (Long));

    TestKit::ChildProcess app = Start ();
    HWND dlg = WaitForDialog (app);
    ASSERT_NE (nullptr, dlg);
    TestKit::PressButton (dlg, 1001);
    ASSERT_TRUE (TestKit::WaitGone (dlg, Long));
    // Time of the press; unsigned subtraction below stays right across a tick-count wrap.
    DWORD const pressed = ::GetTickCount ();
    TestKit::BoxReport box;
    {
        // `NoAnswer` leaves the box open; the scope ends the answerer before the box is pressed
        // further down.
        TestKit::BoxAnswerer question (Caption, TestKit::NoAnswer, Long, app.Id ());
        box = question.Result ();
    }
    ASSERT_TRUE (box.found) << "no box within a minute";
    EXPECT_LT (::GetTickCount () - pressed, Long);
    EXPECT_EQ (TestKit::CatalogInUseText, box.text);
    // The system icons are handles of each process under Wine: only their presence is seen from here.
    EXPECT_NE ("none", box.icon);
    EXPECT_EQ (IDRETRY, box.defaultId);
    EXPECT_TRUE (box.HasButton (IDRETRY));
    EXPECT_TRUE (box.HasButton (IDCANCEL));
    EXPECT_EQ ("VantrelUninstall", box.ownerClass);
    // Nothing may be removed while the question is up.
    EXPECT_TRUE (NothingRemoved ());

    if (GetParam () == IDCANCEL)
    {
        TestKit::PressButton (box.window, IDCANCEL);
        // No further box: the process ends by itself.
        EXPECT_EQ (0u, app.ExitCode (Long));
        EXPECT_TRUE (NothingRemoved ());
    }
    else
    {
        ::SetEvent (release.Get ());
        EXPECT_EQ (0u, holder.ExitCode (Long));
        TestKit::PressButton (box.window, IDRETRY);
        // The question has the completion box's caption and class: that one is looked for once it is gone.
        ASSERT_TRUE (TestKit::WaitGone (box.window, Long));
        ExpectCompletionBox (app);
        EXPECT_EQ (0u, app.ExitCode (Long));
        ExpectAllRemoved ();
    }
}

INSTANTIATE_TEST_SUITE_P (Answers, CatalogInUse, ::testing::Values (IDCANCEL, IDRETRY),
                          [] (::testing::TestParamInfo<int> const & info) {
                              return std::string (info.param == IDCANCEL ? "Cancel" : "RetryAfterRelease");
                          });

namespace
{
    // The catalog's own failure: the switch file was not found.
    std::string NoDatabaseReason ()
    {
        // The expected reason for a catalog whose switch file is missing: a fixed line, then the
        // system's text for ERROR_FILE_NOT_FOUND.
        return "Cannot find global database: Run setup again.\nSystem tells us: " +
               TestKit::SystemReason (ERROR_FILE_NOT_FOUND);
    }
}

struct BrokenCatalogCase
{
    char const * name;
    std::string reason;         // the failure's own lines in the question
    // The button pressed on the unreadable-catalog question.
    int answer;
};

class BrokenCatalog : public Uninstall, public ::testing::WithParamInterface<BrokenCatalogCase>
{
};

TEST_P (BrokenCatalog, AsksAndNoRemovesNothing)
{
    // The case is chosen by its reason text: only the corrupt case contains "corrupt", and both
    // NoDatabase cases take the other branch.
    if (GetParam ().reason.find ("corrupt") != std::string::npos)
    {
        // A switch file whose byte is no valid state.
        MakeCatalog (1, 0);
        TestKit::WriteFile (_catalog + "\\Database\\switch.bin", std::string (1, '\x00'));
    }
    else
    {
        // A catalog folder without its database (its deletion cut short).
        TestKit::MakeDirs (_catalog + "\\Database");
    }
    TestKit::ChildProcess app = Start ();
    HWND dlg = WaitForDialog (app);
    ASSERT_NE (nullptr, dlg);
    TestKit::PressButton (dlg, 1001);
    ASSERT_TRUE (TestKit::WaitGone (dlg, Long));
    {
        TestKit::BoxAnswerer answer (Caption, GetParam ().answer, Long, app.Id ());
        TestKit::BoxReport const & box = answer.Result ();
        ASSERT_TRUE (box.found);
        // For the NoDatabase cases, for example: UnreadableCatalogText, a newline, "Cannot find
        // global database: Run setup again.", a newline, "System tells us: " with the system
        // reason, a blank line, then the question.
        EXPECT_EQ (std::string (TestKit::UnreadableCatalogText) + "\n" + GetParam ().reason + "\n\n" +
                       TestKit::UnreadableCatalogQuestion,
                   box.text);
        EXPECT_EQ (IDNO, box.defaultId);
        EXPECT_TRUE (box.HasButton (IDYES));
        EXPECT_NE ("none", box.icon);
    }
    // Yes removes everything, even though the catalog could not be read.
    if (GetParam ().answer == IDYES)
    {
        ExpectCompletionBox (app);
        EXPECT_EQ (0u, app.ExitCode (Long));
        ExpectAllRemoved ();
    }
    else
    {
        EXPECT_EQ (0u, app.ExitCode (Long));
        ::Sleep (1000);
        EXPECT_TRUE (NothingRemoved ());
    }
}

// There is no case that answers Yes to a corrupt switch file.
INSTANTIATE_TEST_SUITE_P (
    Answers, BrokenCatalog,
    ::testing::Values (BrokenCatalogCase { "NoDatabaseNo", NoDatabaseReason (), IDNO },
                       BrokenCatalogCase { "NoDatabaseYes", NoDatabaseReason (), IDYES },
                       BrokenCatalogCase { "CorruptSwitchFileNo", "Database error: Switch file corrupt", IDNO }),
    [] (::testing::TestParamInfo<BrokenCatalogCase> const & info) { return std::string (info.param.name); });

TEST_F (Uninstall, FolderThatIsNoInstallationRemovesNothing)
{
    MakeCatalog (0, 0);
    // The product key names another folder: this copy of the uninstaller belongs to nothing.
    std::string const elsewhere = _root / "Elsewhere";
    // Points at a folder that is never made, while the uninstaller still runs from `_program`.
    TestKit::SetStringValue (HKEY_CURRENT_USER, ProductKey, "ProgramPath", elsewhere.c_str ());
    TestKit::ChildProcess app = Start ();
    {
        TestKit::BoxAnswerer answer (Caption, IDOK, Long, app.Id ());
        TestKit::BoxReport const & box = answer.Result ();
        ASSERT_TRUE (box.found);
        // The box comes with no confirmation dialog first; its text is NotInstalledText, the
        // folder the uninstaller runs from and NothingRemovedLine, joined with no separator.
        EXPECT_EQ (std::string (TestKit::NotInstalledText) + _program + TestKit::NothingRemovedLine, box.text);
        EXPECT_FALSE (box.HasButton (1001)) << "the confirmation dialog came first";
    }
    EXPECT_EQ (0u, app.ExitCode (Long));
    EXPECT_TRUE (TestKit::PathExists (_catalog));
    EXPECT_TRUE (TestKit::PathExists (_program + "\\Vantrel.exe"));
    EXPECT_TRUE (TestKit::PathExists (Uninstaller ()));
    // No clone is made when the folder belongs to no installation.
    EXPECT_TRUE (TestKit::CloneCopies ().empty ());
}
