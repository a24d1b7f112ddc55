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

#include "Stage.h"
#include "StageSystem.h"
#include "support/ChildProcess.h"
#include "support/RestartList.h"
#include "support/UninstallerTexts.h"
#include "support/WindowProbe.h"

namespace
{
    using TestKit::CompletionText;
    using TestKit::ProjectsText;
    char const * const Caption = TestKit::UninstallerCaption;
    char const SystemUninstaller [] = "C:\\windows\\system32\\uninstaller.exe";
    int const YesRemoveButton = 1001;
    DWORD const Long = 60000;

    std::string InProgramFolder (char const * name) { return Stage::Join (Stage::GetLayout ().programFolder, name); }
    std::string InPrograms (char const * group, char const * name)
    {
        return Stage::Join (Stage::Join (Stage::GetLayout ().programs, group), name);
    }

    // What a report says, as comparable text: one line per item.
    std::vector<std::string> Lines (std::vector<Stage::Item> const & report)
    {
        std::vector<std::string> lines;
        for (Stage::Item const & item : report)
            lines.push_back (Stage::FormatItem (item));
        return lines;
    }

    bool IsPresent (std::vector<Stage::Item> const & report, std::string const & name)
    {
        Stage::Item const * item = Stage::FindItem (report, name);
        return item != nullptr && item->present;
    }

    // Runs a program and gives what it wrote to its standard output.
    std::string Capture (std::string commandLine)
    {
        SECURITY_ATTRIBUTES sa = {};
        sa.nLength = sizeof (sa);
        sa.bInheritHandle = TRUE;
        char temp [MAX_PATH + 1] = "";
        ::GetTempPathA (sizeof (temp), temp);
        std::string const file = std::string (temp) + "scenario-capture.txt";
        HANDLE out = ::CreateFileA (file.c_str (), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    &sa, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
        if (out == INVALID_HANDLE_VALUE)
            return "(cannot capture)";
        STARTUPINFOA si = {};
        si.cb = sizeof (si);
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdOutput = out;
        si.hStdError = out;
        si.hStdInput = nullptr;
        PROCESS_INFORMATION pi = {};
        std::string text;
        if (::CreateProcessA (nullptr, &commandLine [0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi))
        {
            ::WaitForSingleObject (pi.hProcess, Long);
            ::CloseHandle (pi.hThread);
            ::CloseHandle (pi.hProcess);
            DWORD size = ::GetFileSize (out, nullptr);
            text.resize (size);
            DWORD got = 0;
            ::SetFilePointer (out, 0, nullptr, FILE_BEGIN);
            if (size != 0)
                ::ReadFile (out, &text [0], size, &got, nullptr);
            text.resize (got);
        }
        ::CloseHandle (out);
        ::DeleteFileA (file.c_str ());
        return text;
    }

    std::string InstalledProgramsList ()
    {
        return Capture (std::string (SystemUninstaller) + " --list");
    }
}

class Scenario : public testing::Test
{
protected:
    void SetUp () override
    {
        Stage::Clear ();
        TestKit::ClearPendingDeletions ();
    }
    void TearDown () override
    {
        Stage::Clear ();
        TestKit::ClearPendingDeletions ();
    }

    Stage::Options Standard () const
    {
        Stage::Options o;
        o.uninstaller = Stage::Join (TestKit::ProgramFolder (), "Uninstall.exe");
        o.fakeProgram = Stage::Join (TestKit::ProgramFolder (), "FakeProduct.exe");
        return o;
    }

    // The installed copy, started the way its Start-menu shortcut starts it.
    TestKit::ChildProcess StartInstalled () const
    {
        return TestKit::ChildProcess (InProgramFolder ("Uninstall.exe"), "");
    }
    // ... and the way Explorer's double-click starts it: in its own folder.
    TestKit::ChildProcess StartInProgramFolder () const
    {
        return TestKit::ChildProcess (InProgramFolder ("Uninstall.exe"), "", Stage::GetLayout ().programFolder);
    }

    // Presses "Yes, Remove Vantrel" in dialog 103; the moment of the press is kept.
    void Confirm (DWORD pid = 0)
    {
        HWND dialog = TestKit::WaitForWindow (Caption, Long, "#32770", pid);
        ASSERT_NE (nullptr, dialog) << "no confirmation dialog";
        ASSERT_NE (nullptr, ::GetDlgItem (dialog, YesRemoveButton)) << "the first window is not dialog 103";
        EXPECT_EQ ("Yes, Remove Vantrel", TestKit::ReadDialog (dialog).ButtonText (YesRemoveButton));
        _confirmedAt = ::GetTickCount ();
        ASSERT_TRUE (TestKit::PressButton (dialog, YesRemoveButton));
        ASSERT_TRUE (TestKit::WaitGone (dialog, Long));
    }

    void AnswerProjects (int answer, DWORD pid = 0)
    {
        TestKit::BoxAnswerer box (Caption, answer, Long, pid);
        ASSERT_TRUE (box.Result ().found) << "no projects question";
        EXPECT_EQ (ProjectsText, box.Result ().text);
        EXPECT_EQ (IDNO, box.Result ().defaultId);
    }

    // Answers the completion box; gives its text.
    std::string AnswerCompletion (DWORD pid = 0)
    {
        TestKit::BoxAnswerer box (Caption, IDOK, Long, pid);
        EXPECT_TRUE (box.Result ().found) << "no completion box; the windows of the process:\n"
                                          << TestKit::DescribeWindows (pid);
        _completedAt = ::GetTickCount ();
        return box.Result ().text;
    }

    void CloseCompletion (DWORD pid = 0) { EXPECT_EQ (CompletionText, AnswerCompletion (pid)); }

    // The clone removes Uninstall.exe and the program folder after the
    // uninstaller has ended, and the system then removes the clone's copy.
    void WaitForClone ()
    {
        std::string const exe = InProgramFolder ("Uninstall.exe");
        for (int i = 0; i < 600; ++i)
        {
            if (::GetFileAttributesA (exe.c_str ()) == INVALID_FILE_ATTRIBUTES && Stage::CloneCopies ().empty ())
                return;
            ::Sleep (50);
        }
        ADD_FAILURE () << "the clone did not finish within 30 s";
    }

    // After a full run: every item of the product gone, the provider value
    // emptied, every foreign item (when staged) still there.
    void ExpectAllRemoved (std::vector<Stage::Item> const & after, bool canaries,
                           std::vector<std::string> const & except = {})
    {
        for (Stage::Item const & item : after)
        {
            bool excepted = false;
            for (std::string const & name : except)
                excepted = excepted || ::lstrcmpiA (name.c_str (), item.name.c_str ()) == 0;
            if (excepted)
                continue;
            switch (item.role)
            {
            case Stage::Role::Product:
                EXPECT_FALSE (item.present) << "left behind: " << Stage::FormatItem (item);
                break;
            case Stage::Role::Emptied:
                // The registry view that was not staged into has nothing to empty.
                if ((item.name.find ("\\Wow6432Node\\") != std::string::npos) != _staged32)
                    EXPECT_FALSE (item.present) << "written: " << Stage::FormatItem (item);
                else
                    EXPECT_TRUE (item.present && item.value.empty ()) << "not emptied: " << Stage::FormatItem (item);
                break;
            case Stage::Role::Canary:
                // Staged ones are compared with the state before by the caller.
                EXPECT_TRUE (canaries || !item.present) << "foreign item: " << Stage::FormatItem (item);
                break;
            case Stage::Role::Other:
                break;
            }
        }
        // The maker's key goes only when nothing else is left in it.
        EXPECT_EQ (canaries, IsPresent (after, "HKLM\\Software\\Quorvance") ||
                                 IsPresent (after, "HKLM\\Software\\Wow6432Node\\Quorvance") ||
                                 IsPresent (after, "HKCU\\Software\\Quorvance"));
    }

    // With foreign items staged: the foreign files keep the program folder and its
    // Help folder, another product's shortcut the maker's group.
    static std::vector<std::string> KeptByForeignItems ()
    {
        return { Stage::GetLayout ().programFolder, InProgramFolder ("Help"),
                 Stage::Join (Stage::GetLayout ().programs, Stage::MakerGroup) };
    }

    // Every foreign item that was there before is there afterwards, unchanged.
    static void ExpectCanariesKept (std::vector<Stage::Item> const & before, std::vector<Stage::Item> const & after)
    {
        for (Stage::Item const & was : before)
        {
            if (was.role != Stage::Role::Canary || !was.present)
                continue;
            Stage::Item const * now = Stage::FindItem (after, was.name, was.kind.c_str ());
            ASSERT_NE (nullptr, now);
            EXPECT_TRUE (now->present) << "foreign item lost: " << Stage::FormatItem (was);
            EXPECT_EQ (was.value, now->value) << was.name;
        }
    }

    bool _staged32 = false;
    DWORD _confirmedAt = 0;
    DWORD _completedAt = 0;
};

TEST_F (Scenario, PerMachineThroughTheInstalledProgramsList)
{
    Stage::Install (Standard ());
    ASSERT_NE (std::string::npos, InstalledProgramsList ().find ("Vantrel|||Vantrel"));

    TestKit::ChildProcess list (SystemUninstaller, "--remove Vantrel");
    Confirm ();
    CloseCompletion ();
    EXPECT_EQ (0u, list.ExitCode (Long));
    WaitForClone ();

    std::vector<Stage::Item> after = Stage::TakeReport ();
    ExpectAllRemoved (after, false);
    EXPECT_EQ (std::string::npos, InstalledProgramsList ().find ("Vantrel"));
}

TEST_F (Scenario, PerUser)
{
    Stage::Options o = Standard ();
    o.perUser = true;
    Stage::Install (o);
    ASSERT_TRUE (IsPresent (Stage::TakeReport (), "HKCU\\Software\\Quorvance\\Vantrel"));
    ASSERT_FALSE (IsPresent (Stage::TakeReport (), "HKLM\\Software\\Quorvance\\Vantrel"));

    TestKit::ChildProcess run = StartInstalled ();
    Confirm (run.Id ());
    CloseCompletion (run.Id ());
    EXPECT_EQ (0u, run.ExitCode (Long));
    WaitForClone ();
    ExpectAllRemoved (Stage::TakeReport (), false);
}

TEST_F (Scenario, LiveProjectsAnsweredNoThenYes)
{
    Stage::Options o = Standard ();
    o.liveProjects = 2;
    o.removedProjects = 1;
    Stage::Install (o);
    std::vector<std::string> const before = Lines (Stage::TakeReport ());
    {
        TestKit::ChildProcess run = StartInstalled ();
        Confirm (run.Id ());
        AnswerProjects (IDNO, run.Id ());
        EXPECT_EQ (0u, run.ExitCode (Long));
        EXPECT_EQ (0, TestKit::CountWindows (Caption));
    }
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
    ASSERT_TRUE (IsPresent (before, Stage::ProductClass));
    ASSERT_TRUE (IsPresent (before, Stage::DispatcherClass));

    TestKit::ChildProcess run = StartInstalled ();
    Confirm (run.Id ());
    CloseCompletion (run.Id ());
    EXPECT_EQ (0u, run.ExitCode (Long));
    WaitForClone ();
    std::vector<Stage::Item> const after = Stage::TakeReport ();
    EXPECT_FALSE (IsPresent (after, InProgramFolder ("Vantrel.exe")));
    EXPECT_FALSE (IsPresent (after, InProgramFolder ("Dispatcher.exe")));
    ExpectAllRemoved (after, false);
}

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
    EXPECT_TRUE (IsPresent (after, Stage::DispatcherClass)) << "the stubborn dispatcher is still running";
    // The running dispatcher's file may resist, and with it the program folder;
    // everything else is gone.
    ExpectAllRemoved (after, false, { InProgramFolder ("Dispatcher.exe"), Stage::GetLayout ().programFolder,
                                      Stage::DispatcherClass });
    // What resisted goes at the next restart, and the box says so.
    if (IsPresent (after, InProgramFolder ("Dispatcher.exe")))
    {
        EXPECT_EQ (std::string (CompletionText) + "\n\n" + TestKit::InUseLine, completion);
        std::string const folder = Stage::GetLayout ().programFolder;
        std::vector<std::string> expected = { InProgramFolder ("Dispatcher.exe"), folder };
        for (std::string & path : expected)
            std::transform (path.begin (), path.end (), path.begin (),
                            [] (char c) { return static_cast<char> (::tolower (static_cast<unsigned char> (c))); });
        EXPECT_EQ (expected, TestKit::PendingProductDeletions ());
    }
    else
    {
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
    // No box at all: the process ends by itself (a box would hold it up).
    EXPECT_EQ (0u, run.ExitCode (Long));
    EXPECT_EQ (0, TestKit::CountWindows (Caption));
    EXPECT_EQ (before, Lines (Stage::TakeReport ()));
}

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
    ExpectAllRemoved (after, true, KeptByForeignItems ());
    // The maker's group stays when it still holds another product's shortcut.
    EXPECT_EQ (!GetParam (), IsPresent (after, Stage::Join (Stage::GetLayout ().programs, Stage::MakerGroup)));
    EXPECT_TRUE (IsPresent (after, Stage::GetLayout ().programFolder));
    EXPECT_FALSE (IsPresent (after, InProgramFolder ("Uninstall.exe")));
}

INSTANTIATE_TEST_SUITE_P (Shortcuts, CanaryScenario, testing::Values (false, true),
                          [] (testing::TestParamInfo<bool> const & info) {
                              return std::string (info.param ? "Moved" : "InTheMakersGroup");
                          });

// ---------------------------------------------------------------- started from its own folder

TEST_F (Scenario, StartedInTheProgramFolderRemovesTheProgramFolder)
{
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
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof (info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = "open";
    info.lpFile = link.c_str ();
    info.nShow = SW_SHOWNORMAL;
    ASSERT_TRUE (::ShellExecuteExA (&info)) << ::GetLastError ();
    Confirm ();
    CloseCompletion ();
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
    struct ForeignNames
    {
        char const * name;
        bool perUser;
        char const * programFolder; // relative to the user's local application data when per user
        char const * catalogFolder;
        char const * tempFolder;    // below the standard temporary folder
    };

    ForeignNames const foreignCases [] = {
        { "ProgramFolder", false, "C:\\Program Files\\Vantrel Ωμέγα", "", "" },
        { "CatalogFolder", false, "", "C:\\Каталог", "" },
        { "TemporaryFolder", false, "", "", "Временные файлы" },
        { "PerUser", true, "Programs\\Vantrel Ωμέγα", "Programs\\Каталог", "" },
    };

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
        ASSERT_EQ (65001u, ::GetACP ()) << "the test program itself needs the UTF-8 code page";
        ForeignNames const & c = GetParam ();
        std::string const base = c.perUser ? LocalAppData () + "\\" : "";
        _savedTmp = Env ("TMP");
        _savedTemp = Env ("TEMP");
        if (*c.tempFolder != '\0')
        {
            std::string const temp = Stage::Join (Stage::GetLayout ().tempFolder, c.tempFolder);
            ::CreateDirectoryA (temp.c_str (), nullptr);
            ::SetEnvironmentVariableA ("TMP", temp.c_str ());
            ::SetEnvironmentVariableA ("TEMP", temp.c_str ());
            _madeTemp = temp;
        }
        Stage::SetFolders (*c.programFolder ? base + c.programFolder : "", *c.catalogFolder ? base + c.catalogFolder : "");
        Scenario::SetUp ();
    }
    void TearDown () override
    {
        Scenario::TearDown ();
        ::SetEnvironmentVariableA ("TMP", _savedTmp.empty () ? nullptr : _savedTmp.c_str ());
        ::SetEnvironmentVariableA ("TEMP", _savedTemp.empty () ? nullptr : _savedTemp.c_str ());
        Stage::SetFolders ("", "");
        if (!_madeTemp.empty ())
            ::RemoveDirectoryA (_madeTemp.c_str ());
    }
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
    o.view32 = _staged32 = GetParam ();
    o.canaries = true;
    Stage::Install (o);
    std::vector<Stage::Item> const before = Stage::TakeReport ();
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
    EXPECT_EQ (std::string::npos, InstalledProgramsList ().find ("Vantrel|||Vantrel"));
}

INSTANTIATE_TEST_SUITE_P (Installation, ViewScenario, testing::Values (true, false),
                          [] (testing::TestParamInfo<bool> const & info) {
                              return std::string (info.param ? "In32BitView" : "In64BitView");
                          });
