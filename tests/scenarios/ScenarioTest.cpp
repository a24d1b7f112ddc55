// Whole uninstalls as a user runs them: a staged installation, the real
// Uninstall.exe started from its program folder (or through the system's list
// of installed programs), its dialog and boxes answered by finding and pressing
// them, and the machine state (files, shortcuts, registry, temporary folder,
// running programs) read back item by item.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScenarioFixture.h"
#include "support/ScratchFolder.h"
#include "support/ScratchKey.h"
#include "support/SystemReason.h"

using namespace ScenarioKit;

// The per-machine staging is removed through the system's list of installed programs. The child
// started here is the system uninstaller with "--remove Vantrel", not Uninstall.exe, so Confirm
// and CloseCompletion are called without a process id.
TEST_F (Scenario, PerMachineThroughTheInstalledProgramsList)
{
    Stage::Install (Standard ());
    // The entry must be listed before the run; the same search after the run has to fail for the
    // test to mean anything.
    ASSERT_NE (std::string::npos, InstalledProgramsList ().find ("Vantrel|||Vantrel"));

    TestKit::ChildProcess list (SystemUninstaller, "--remove Vantrel");
    Confirm ();
    CloseCompletion ();
    EXPECT_EQ (0u, list.ExitCode (Long));
    // Every scenario waits for the clone before reading the report, so items removed late are
    // counted as gone rather than as survivors.
    WaitForClone ();

    std::vector<Stage::Item> after = Stage::TakeReport ();
    ExpectAllRemoved (after, false);
    // After the run the search is looser than before: no entry may contain the name at all.
    EXPECT_EQ (std::string::npos, InstalledProgramsList ().find ("Vantrel"));
}

TEST_F (Scenario, PerUser)
{
    Stage::Options o = Standard ();
    o.perUser = true;
    Stage::Install (o);
    // Each TakeReport call reads the machine afresh, so the two assertions see the same staged
    // state twice. The product key must exist only under the current user.
    ASSERT_TRUE (IsPresent (Stage::TakeReport (), "HKCU\\Software\\Quorvance\\Vantrel"));
    ASSERT_FALSE (IsPresent (Stage::TakeReport (), "HKLM\\Software\\Quorvance\\Vantrel"));

    TestKit::ChildProcess run = StartInstalled ();
    // From here on the boxes are looked for only in the run's own process, so a box of another
    // program with the same caption is never answered.
    Confirm (run.Id ());
    CloseCompletion (run.Id ());
    EXPECT_EQ (0u, run.ExitCode (Long));
    WaitForClone ();
    ExpectAllRemoved (Stage::TakeReport (), false);
}

// Two live projects and one removed project are staged. The first run is answered No at the
// projects question; the second run is answered Yes and must remove everything.
TEST_F (Scenario, LiveProjectsAnsweredNoThenYes)
{
    Stage::Options o = Standard ();
    o.liveProjects = 2;
    o.removedProjects = 1;
    Stage::Install (o);
    std::vector<std::string> const before = Lines (Stage::TakeReport ());
    {
        // The inner scope ends the first run's child object before the second run is started.
        TestKit::ChildProcess run = StartInstalled ();
        Confirm (run.Id ());
        AnswerProjects (IDNO, run.Id ());
        EXPECT_EQ (0u, run.ExitCode (Long));
        // A No answer ends the run without a completion box: no window with the caption may
        // remain.
        EXPECT_EQ (0, TestKit::CountWindows (Caption));
    }
    // The report is compared as lines, so any item that changed, appeared or vanished shows in the
    // failure message.
    EXPECT_EQ (before, Lines (Stage::TakeReport ())) << "No must leave everything in place";

    TestKit::ChildProcess run = StartInstalled ();
    Confirm (run.Id ());
    AnswerProjects (IDYES, run.Id ());
    CloseCompletion (run.Id ());
    EXPECT_EQ (0u, run.ExitCode (Long));
    WaitForClone ();
    ExpectAllRemoved (Stage::TakeReport (), false);
}

TEST_F (Scenario, RunningProductAndDispatcherAreClosedAndTheirFilesRemoved)
{
    Stage::Options o = Standard ();
    o.runPrograms = true;
    Stage::Install (o);
    std::vector<Stage::Item> const before = Stage::TakeReport ();
    // Both programs must be running before the run, seen by their window classes; otherwise the
    // test would not exercise closing them.
    ASSERT_TRUE (IsPresent (before, Stage::ProductClass));
    ASSERT_TRUE (IsPresent (before, Stage::DispatcherClass));

    TestKit::ChildProcess run = StartInstalled ();
    Confirm (run.Id ());
    CloseCompletion (run.Id ());
    EXPECT_EQ (0u, run.ExitCode (Long));
    WaitForClone ();
    std::vector<Stage::Item> const after = Stage::TakeReport ();
    // The executables of both running programs are checked by name as well as through
    // ExpectAllRemoved.
    EXPECT_FALSE (IsPresent (after, InProgramFolder ("Vantrel.exe")));
    EXPECT_FALSE (IsPresent (after, InProgramFolder ("Dispatcher.exe")));
    ExpectAllRemoved (after, false);
}

// The dispatcher ignores the request to close, so the run has to sit out the dispatcher's wait
// before removing anything. The product still closes, and the outcome depends on whether the
// dispatcher's file could be removed.
TEST_F (Scenario, DispatcherIgnoringTheRequestDelaysTheRunByItsWait)
{
    Stage::Options o = Standard ();
    o.runPrograms = true;
    o.stubbornDispatcher = true;
    Stage::Install (o);

    TestKit::ChildProcess run = StartInstalled ();
    Confirm (run.Id ());
    std::string const completion = AnswerCompletion (run.Id ());
    EXPECT_EQ (0u, run.ExitCode (Long));
    // The dispatcher's fixed wait of 10 s passed before anything was removed.
    EXPECT_GE (_completedAt - _confirmedAt, 9500u);
    WaitForClone ();

    std::vector<Stage::Item> const after = Stage::TakeReport ();
    EXPECT_FALSE (IsPresent (after, Stage::ProductClass));
    // The dispatcher that ignored the request is still running after the run, so its window class
    // is excused below along with its file and the program folder.
    EXPECT_TRUE (IsPresent (after, Stage::DispatcherClass)) << "the stubborn dispatcher is still running";
    // The running dispatcher's file may resist, and with it the program folder;
    // everything else is gone.
    ExpectAllRemoved (after, false, { InProgramFolder ("Dispatcher.exe"), Stage::GetLayout ().programFolder,
                                      Stage::DispatcherClass });
    // What resisted goes at the next restart, and the box says so.
    if (IsPresent (after, InProgramFolder ("Dispatcher.exe")))
    {
        // When the file resisted, the completion text gains the in-use line after a blank line,
        // and both the file and its folder must be queued for deletion at the next restart, the
        // file listed first.
        EXPECT_EQ (std::string (CompletionText) + "\n\n" + TestKit::InUseLine, completion);
        std::string const folder = Stage::GetLayout ().programFolder;
        std::vector<std::string> expected = { InProgramFolder ("Dispatcher.exe"), folder };
        // The expected paths are lowercased byte by byte before the comparison. The cast to
        // unsigned char keeps tolower defined for bytes above 127.
        for (std::string & path : expected)
            std::transform (path.begin (), path.end (), path.begin (),
                            [] (char c) { return static_cast<char> (::tolower (static_cast<unsigned char> (c))); });
        EXPECT_EQ (expected, TestKit::PendingProductDeletions ());
    }
    else
    {
        // When nothing resisted, the box shows the plain completion text and no deletion is
        // pending.
        EXPECT_EQ (CompletionText, completion);
        EXPECT_TRUE (TestKit::PendingProductDeletions ().empty ());
    }
}

TEST_F (Scenario, ShortcutsMovedIntoAnotherGroup)
{
    Stage::Options o = Standard ();
    o.movedShortcuts = true;
    Stage::Install (o);
    ASSERT_TRUE (IsPresent (Stage::TakeReport (), InPrograms (Stage::MovedGroup, "Uninstall.lnk")));
    // An empty name gives the group folder itself: the maker's group must be absent once the
    // shortcuts have been moved.
    ASSERT_FALSE (IsPresent (Stage::TakeReport (), InPrograms (Stage::MakerGroup, "")));

    TestKit::ChildProcess run = StartInstalled ();
    Confirm (run.Id ());
    CloseCompletion (run.Id ());
    EXPECT_EQ (0u, run.ExitCode (Long));
    WaitForClone ();
    std::vector<Stage::Item> const after = Stage::TakeReport ();
    ExpectAllRemoved (after, false);
    // The user's own group stays, emptied.
    EXPECT_TRUE (IsPresent (after, Stage::Join (Stage::GetLayout ().programs, Stage::MovedGroup)));
}

TEST_F (Scenario, BrokenCatalogRemovesNothing)
{
    Stage::Options o = Standard ();
    o.liveProjects = 1;
    o.brokenCatalog = true;
    Stage::Install (o);
    std::vector<std::string> const before = Lines (Stage::TakeReport ());

    TestKit::ChildProcess run = StartInstalled ();
    Confirm (run.Id ());
    // The catalog cannot be read: the user is asked, and No removes nothing.
    {
        // The answerer is given the caption, the answer IDNO, the wait Long and the run's id. Its
        // result holds whether a box was found, its text and its default button.
        TestKit::BoxAnswerer box (Caption, IDNO, Long, run.Id ());
        ASSERT_TRUE (box.Result ().found) << "no question about the catalog";
        // The expected text is built from the fixed parts and the system's own wording for
        // ERROR_FILE_NOT_FOUND, so it matches whatever language the system uses.
        EXPECT_EQ (std::string (TestKit::UnreadableCatalogText) +
                       "\nCannot find global database: Run setup again.\nSystem tells us: " +
                       TestKit::SystemReason (ERROR_FILE_NOT_FOUND) + "\n\n" + TestKit::UnreadableCatalogQuestion,
                   box.Result ().text);
        // No must be the default button, so a plain Enter removes nothing.
        EXPECT_EQ (IDNO, box.Result ().defaultId);
    }
    EXPECT_EQ (0u, run.ExitCode (Long));
    EXPECT_EQ (0, TestKit::CountWindows (Caption));
    // After No, the report must match the staged one line for line.
    EXPECT_EQ (before, Lines (Stage::TakeReport ()));
}

// The per-user product key is rewritten to point at decoy folders before a per-machine removal
// through the installed-programs list. The run must delete that key but leave every file the key
// names untouched.
TEST_F (Scenario, PerUserKeyNamingOtherFoldersChangesNothingThere)
{
    Stage::Install (Standard ());
    std::vector<Stage::Item> const before = Stage::TakeReport ();
    // Another program of the user writes the per-user product key, naming
    // folders of its choice: one that looks like a catalog, one that holds
    // the product's file names and an Uninstall.exe.
    TestKit::ScratchFolder decoy ("hostile-user-key");
    std::string const program = decoy / "Program";
    std::string const catalog = decoy / "Catalog";
    std::vector<std::string> const decoyFiles = {
        program + "\\Vantrel.exe", program + "\\Dispatcher.exe", program + "\\Uninstall.exe",
        program + "\\Help\\index.html", catalog + "\\Database\\switch.bin", catalog + "\\Inbox\\note.msg",
    };
    for (std::string const & file : decoyFiles)
        TestKit::WriteFile (file, "not Vantrel's");
    TestKit::SetStringValue (HKEY_CURRENT_USER, Stage::ProductKey, "ProgramPath", program.c_str ());
    TestKit::SetStringValue (HKEY_CURRENT_USER, Stage::ProductKey, "CatalogPath", catalog.c_str ());

    TestKit::ChildProcess list (SystemUninstaller, "--remove Vantrel");
    Confirm ();
    CloseCompletion ();
    EXPECT_EQ (0u, list.ExitCode (Long));
    WaitForClone ();

    // The per-machine installation is gone, and so is the per-user key, ...
    ExpectAllRemoved (Stage::TakeReport (), false);
    // ... but nothing it named was touched.
    for (std::string const & file : decoyFiles)
        EXPECT_EQ ("not Vantrel's", TestKit::ReadFile (file)) << file;
    // No copy of the clone may remain, including any that might have been started from the decoy
    // Uninstall.exe.
    EXPECT_TRUE (Stage::CloneCopies ().empty ());
}

// The parameter chooses whether the shortcuts are moved out of the maker's group.
class CanaryScenario : public Scenario, public testing::WithParamInterface<bool>
{
};

TEST_P (CanaryScenario, EveryForeignItemSurvives)
{
    Stage::Options o = Standard ();
    o.canaries = true;
    o.movedShortcuts = GetParam ();
    Stage::Install (o);
    std::vector<Stage::Item> const before = Stage::TakeReport ();
    // The bool adds as 0 or 1, so staged counts the canaries that are actually present. The floor
    // keeps a staging that placed too few canaries from passing unnoticed.
    int staged = 0;
    for (Stage::Item const & item : before)
        staged += item.role == Stage::Role::Canary && item.present;
    ASSERT_GE (staged, 17);

    TestKit::ChildProcess run = StartInstalled ();
    Confirm (run.Id ());
    CloseCompletion (run.Id ());
    EXPECT_EQ (0u, run.ExitCode (Long));
    // The foreign files keep the program folder; Uninstall.exe goes all the same.
    WaitForClone ();

    std::vector<Stage::Item> const after = Stage::TakeReport ();
    ExpectCanariesKept (before, after);
    // true here, where the scenarios without canaries pass false, and the items that foreign files
    // keep in place are excused.
    ExpectAllRemoved (after, true, KeptByForeignItems ());
    // The maker's group stays when it still holds another product's shortcut.
    EXPECT_EQ (!GetParam (), IsPresent (after, Stage::Join (Stage::GetLayout ().programs, Stage::MakerGroup)));
    // The program folder must stay because it still holds foreign files, yet Uninstall.exe inside
    // it must be gone.
    EXPECT_TRUE (IsPresent (after, Stage::GetLayout ().programFolder));
    EXPECT_FALSE (IsPresent (after, InProgramFolder ("Uninstall.exe")));
}

INSTANTIATE_TEST_SUITE_P (Shortcuts, CanaryScenario, testing::Values (false, true),
                          [] (testing::TestParamInfo<bool> const & info) {
                              // The instance names state where the shortcuts were staged.
                              return std::string (info.param ? "Moved" : "InTheMakersGroup");
                          });

// ---------------------------------------------------------------- started from its own folder

TEST_F (Scenario, StartedInTheProgramFolderRemovesTheProgramFolder)
{
    // Both kinds of installation run in one test. Stage::Clear at the end of each pass lets the
    // per-user pass start from an empty machine.
    for (bool perUser : { false, true })
    {
        Stage::Options o = Standard ();
        o.perUser = perUser;
        Stage::Install (o);
        TestKit::ChildProcess run = StartInProgramFolder ();
        Confirm (run.Id ());
        CloseCompletion (run.Id ());
        EXPECT_EQ (0u, run.ExitCode (Long));
        WaitForClone ();
        std::vector<Stage::Item> const after = Stage::TakeReport ();
        // The message tells which of the two passes failed.
        EXPECT_FALSE (IsPresent (after, Stage::GetLayout ().programFolder)) << (perUser ? "per user" : "per machine");
        ExpectAllRemoved (after, false);
        Stage::Clear ();
    }
}

TEST_F (Scenario, StartedThroughItsShortcutWhoseWorkingFolderIsTheProgramFolder)
{
    Stage::Install (Standard ());
    // The installer's own Start-menu shortcut; its "Start in" is the program folder.
    std::string const link = InPrograms (Stage::MakerGroup, "Uninstall.lnk");
    ASSERT_TRUE (IsPresent (Stage::TakeReport (), link));
    // SEE_MASK_NOCLOSEPROCESS asks for the started process's handle, and SEE_MASK_FLAG_NO_UI keeps
    // the shell from showing error boxes that would block the run.
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof (info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = "open";
    info.lpFile = link.c_str ();
    info.nShow = SW_SHOWNORMAL;
    ASSERT_TRUE (::ShellExecuteExA (&info)) << ::GetLastError ();
    // The process id is not known before the box appears, so the boxes are looked for by caption
    // alone.
    Confirm ();
    CloseCompletion ();
    // The shell does not always return a process handle; the wait happens only when it did, and
    // the handle is closed afterwards.
    if (info.hProcess != nullptr)
    {
        EXPECT_EQ (WAIT_OBJECT_0, ::WaitForSingleObject (info.hProcess, Long));
        ::CloseHandle (info.hProcess);
    }
    WaitForClone ();
    std::vector<Stage::Item> const after = Stage::TakeReport ();
    EXPECT_FALSE (IsPresent (after, Stage::GetLayout ().programFolder));
    ExpectAllRemoved (after, false);
}

// ---------------------------------------------------------------- names outside the ANSI code page

namespace
{
    // Each case holds a test name, the kind of installation and three folder names. An empty field
    // passes an empty string to Stage::SetFolders for that folder.
    struct ForeignNames
    {
        char const * name;
        bool perUser;
        char const * programFolder; // relative to the user's local application data when per user
        char const * catalogFolder;
        char const * tempFolder;    // below the standard temporary folder
    };

    // Each case puts characters outside code page 1252 into one folder. The per-user case puts
    // both the program folder and the catalog below the user's local application data.
    ForeignNames const foreignCases [] = {
        { "ProgramFolder", false, "C:\\Program Files\\Vantrel Ωμέγα", "", "" },
        { "CatalogFolder", false, "", "C:\\Каталог", "" },
        { "TemporaryFolder", false, "", "", "Временные файлы" },
        { "PerUser", true, "Programs\\Vantrel Ωμέγα", "Programs\\Каталог", "" },
    };

    // The buffer allows three bytes per path character, enough for the UTF-8 form of a full-length
    // path. CSIDL_FLAG_CREATE creates the folder when it is missing; on failure the empty initial
    // string is returned.
    std::string LocalAppData ()
    {
        char path [MAX_PATH * 3] = "";
        ::SHGetFolderPathA (nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path);
        return path;
    }
}

class ForeignNameScenario : public Scenario, public testing::WithParamInterface<ForeignNames>
{
protected:
    void SetUp () override
    {
        // Under any other code page, the A-suffixed calls used here could not pass these names
        // unchanged.
        ASSERT_EQ (65001u, ::GetACP ()) << "the test program itself needs the UTF-8 code page";
        ForeignNames const & c = GetParam ();
        std::string const base = c.perUser ? LocalAppData () + "\\" : "";
        // TMP and TEMP are saved before any change, so that TearDown can put them back.
        _savedTmp = Env ("TMP");
        _savedTemp = Env ("TEMP");
        if (*c.tempFolder != '\0')
        {
            // The foreign temporary folder is made below the layout's temporary folder, both
            // variables are pointed at it, and _madeTemp remembers it for removal.
            std::string const temp = Stage::Join (Stage::GetLayout ().tempFolder, c.tempFolder);
            ::CreateDirectoryA (temp.c_str (), nullptr);
            ::SetEnvironmentVariableA ("TMP", temp.c_str ());
            ::SetEnvironmentVariableA ("TEMP", temp.c_str ());
            _madeTemp = temp;
        }
        // The relative names are joined to the base here; for per-machine cases the base is empty.
        Stage::SetFolders (*c.programFolder ? base + c.programFolder : "", *c.catalogFolder ? base + c.catalogFolder : "");
        Scenario::SetUp ();
    }
    void TearDown () override
    {
        Scenario::TearDown ();
        ::SetEnvironmentVariableA ("TMP", _savedTmp.empty () ? nullptr : _savedTmp.c_str ());
        ::SetEnvironmentVariableA ("TEMP", _savedTemp.empty () ? nullptr : _savedTemp.c_str ());
        Stage::SetFolders ("", "");
        // RemoveDirectoryA removes only an empty folder; anything left inside keeps the folder in
        // place.
        if (!_madeTemp.empty ())
            ::RemoveDirectoryA (_madeTemp.c_str ());
    }
    // GetEnvironmentVariableA returns the length without the terminator when the value fits, or
    // the size it needs when it does not. For example, a 20-character value returns 20 and is
    // kept, while a value needing 800 bytes returns at least 768 and gives an empty string.
    static std::string Env (char const * name)
    {
        char value [MAX_PATH * 3] = "";
        DWORD len = ::GetEnvironmentVariableA (name, value, sizeof (value));
        return len < sizeof (value) ? std::string (value, len) : std::string ();
    }

    std::string _savedTmp;
    std::string _savedTemp;
    std::string _madeTemp;
};

TEST_P (ForeignNameScenario, EveryItemRemovedAndTheCloneFinishes)
{
    Stage::Options o = Standard ();
    o.perUser = GetParam ().perUser;
    o.liveProjects = 1;
    Stage::Install (o);
    std::vector<Stage::Item> const before = Stage::TakeReport ();
    ASSERT_TRUE (IsPresent (before, InProgramFolder ("Uninstall.exe")));
    // The staging must have placed the uninstaller and the catalog, under the folders this case
    // sets.
    ASSERT_TRUE (IsPresent (before, Stage::GetLayout ().catalogFolder));

    TestKit::ChildProcess run = StartInstalled ();
    Confirm (run.Id ());
    AnswerProjects (IDYES, run.Id ());
    CloseCompletion (run.Id ());
    EXPECT_EQ (0u, run.ExitCode (Long));
    WaitForClone ();
    std::vector<Stage::Item> const after = Stage::TakeReport ();
    EXPECT_FALSE (IsPresent (after, Stage::GetLayout ().programFolder));
    EXPECT_FALSE (IsPresent (after, Stage::GetLayout ().catalogFolder));
    ExpectAllRemoved (after, false);
}

INSTANTIATE_TEST_SUITE_P (OutsideCodePage1252, ForeignNameScenario, testing::ValuesIn (foreignCases),
                          [] (testing::TestParamInfo<ForeignNames> const & info) {
                              return std::string (info.param.name);
                          });

// ---------------------------------------------------------------- registry views

class ViewScenario : public Scenario, public testing::WithParamInterface<bool>
{
};

TEST_P (ViewScenario, RemovedThroughTheInstalledProgramsList)
{
    Stage::Options o = Standard ();
    // The assignment chain stages in the chosen registry view and records that choice in the
    // fixture's _staged32 as well.
    o.view32 = _staged32 = GetParam ();
    o.canaries = true;
    Stage::Install (o);
    std::vector<Stage::Item> const before = Stage::TakeReport ();
    // Wow6432Node is where the registry keeps the 32-bit view on 64-bit Windows. The product key
    // must be in the chosen view only.
    char const * const product = GetParam () ? "HKLM\\Software\\Wow6432Node\\Quorvance\\Vantrel"
                                             : "HKLM\\Software\\Quorvance\\Vantrel";
    char const * const other = GetParam () ? "HKLM\\Software\\Quorvance\\Vantrel"
                                           : "HKLM\\Software\\Wow6432Node\\Quorvance\\Vantrel";
    ASSERT_TRUE (IsPresent (before, product));
    ASSERT_FALSE (IsPresent (before, other));
    ASSERT_NE (std::string::npos, InstalledProgramsList ().find ("Vantrel|||Vantrel"));

    TestKit::ChildProcess list (SystemUninstaller, "--remove Vantrel");
    Confirm ();
    CloseCompletion ();
    EXPECT_EQ (0u, list.ExitCode (Long));
    WaitForClone ();

    std::vector<Stage::Item> const after = Stage::TakeReport ();
    ExpectCanariesKept (before, after);
    ExpectAllRemoved (after, true, KeptByForeignItems ());
    // Only the exact entry is searched for here; the canaries may still put other entries on the
    // list.
    EXPECT_EQ (std::string::npos, InstalledProgramsList ().find ("Vantrel|||Vantrel"));
}

INSTANTIATE_TEST_SUITE_P (Installation, ViewScenario, testing::Values (true, false),
                          [] (testing::TestParamInfo<bool> const & info) {
                              return std::string (info.param ? "In32BitView" : "In64BitView");
                          });
