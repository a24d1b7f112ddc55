// Uninstalls with nobody at the screen, as deployment tools run them: the
// installed Uninstall.exe with /quiet (and /force, /log), its full exit code
// read through GetExitCodeProcess, no window of the run at any moment, the
// machine state and the log read back afterwards.
#include <windows.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ScenarioFixture.h"
#include "support/ScratchFolder.h"
#include "support/ScratchKey.h"
#include "support/SystemReason.h"

using namespace ScenarioKit;

namespace
{
    // Every visible top-level window of the uninstaller's processes (the run,
    // an elevated run, its clone), looked for every 20 ms while the run lasts.
    class WindowWatch
    {
    public:
        WindowWatch () : _thread ([this] { Watch (); }) {}
        ~WindowWatch () { Stop (); }
        std::vector<std::string> Stop ()
        {
            _stop = true;
            if (_thread.joinable ())
                _thread.join ();
            return std::vector<std::string> (_seen.begin (), _seen.end ());
        }

    private:
        static std::set<DWORD> UninstallerProcesses ()
        {
            std::set<DWORD> ids;
            TestKit::ForEachProcess ([&] (PROCESSENTRY32 const & entry) {
                if (::lstrcmpiA (entry.szExeFile, "Uninstall.exe") == 0 || ::lstrcmpiA (entry.szExeFile, "Clone.exe") == 0)
                    ids.insert (entry.th32ProcessID);
            });
            return ids;
        }

        void Watch ()
        {
            while (!_stop)
            {
                _ids = UninstallerProcesses ();
                ::EnumWindows (&WindowWatch::OnWindow, reinterpret_cast<LPARAM> (this));
                ::Sleep (20);
            }
        }

        static BOOL CALLBACK OnWindow (HWND h, LPARAM param)
        {
            auto * self = reinterpret_cast<WindowWatch *> (param);
            DWORD pid = 0;
            ::GetWindowThreadProcessId (h, &pid);
            if (::IsWindowVisible (h) && self->_ids.count (pid) != 0)
            {
                char cls [128] = "";
                char title [256] = "";
                ::GetClassNameA (h, cls, sizeof (cls));
                ::GetWindowTextA (h, title, sizeof (title));
                self->_seen.insert (std::string (cls) + " \"" + title + "\"");
            }
            return TRUE;
        }

        std::atomic<bool> _stop { false };
        std::set<DWORD> _ids;
        std::set<std::string> _seen;
        std::thread _thread;
    };

    class Quiet : public Scenario
    {
    protected:
        Quiet () : _logs ("quiet-logs") {}

        std::string LogPath () const { return _logs / "uninstall.log"; }
        std::string Log () const { return TestKit::PathExists (LogPath ()) ? TestKit::ReadFile (LogPath ()) : ""; }

        // Runs the installed uninstaller with these arguments to its end;
        // gives its exit code and fails on any window of it.
        DWORD RunQuiet (std::string const & args)
        {
            WindowWatch watch;
            TestKit::ChildProcess run (InProgramFolder ("Uninstall.exe"), args);
            DWORD const code = run.ExitCode (Long);
            WaitForClone (false);
            std::vector<std::string> const windows = watch.Stop ();
            EXPECT_TRUE (windows.empty ()) << "a window was shown: " << windows.front ();
            return code;
        }

        // The clone ends, with or without removing Uninstall.exe.
        void WaitForClone (bool removesUninstaller)
        {
            if (removesUninstaller)
            {
                Scenario::WaitForClone ();
                return;
            }
            for (int i = 0; i < 600 && !Stage::CloneCopies ().empty (); ++i)
                ::Sleep (50);
        }

        void ExpectNothingRemoved (std::vector<Stage::Item> const & before)
        {
            std::vector<Stage::Item> const after = Stage::TakeReport ();
            EXPECT_EQ (Lines (before), Lines (after));
        }

        void ExpectLogEnds (char const * end, DWORD code)
        {
            std::string const expected = std::string ("end: ") + end + "; exit code " + std::to_string (code);
            EXPECT_NE (std::string::npos, Log ().find (expected)) << Log ();
        }

        TestKit::ScratchFolder _logs;
    };
}

TEST_F (Quiet, RemovesEverythingWithoutAnyWindow)
{
    Stage::Install (Standard ());
    EXPECT_EQ (0u, RunQuiet ("/quiet /log " + TestKit::Quote (LogPath ())));
    Scenario::WaitForClone ();
    std::vector<Stage::Item> const after = Stage::TakeReport ();
    EXPECT_FALSE (IsPresent (after, Stage::GetLayout ().programFolder));
    ExpectAllRemoved (after, false);

    std::string const log = Log ();
    EXPECT_NE (std::string::npos, log.find ("mode: quiet (no window); options: /quiet /log " + LogPath ())) << log;
    EXPECT_NE (std::string::npos, log.find ("installation: per-machine (HKEY_LOCAL_MACHINE)")) << log;
    EXPECT_NE (std::string::npos, log.find ("file removed: " + InProgramFolder ("Vantrel.exe"))) << log;
    EXPECT_NE (std::string::npos, log.find ("message: Deinstallation completed. / Vantrel has been succesfully removed"))
        << log;
    ExpectLogEnds ("completed", 0);
}

// The projects question is answered by /force: without it nothing is removed.
TEST_F (Quiet, LiveProjectsNeedForce)
{
    struct Case
    {
        char const * args;
        DWORD code;
        bool removed;
    } const cases [] = {
        { "/quiet", 1602, false },
        { "/QUIET /Force", 0, true },
    };
    for (Case const & c : cases)
    {
        SCOPED_TRACE (c.args);
        Stage::Options o = Standard ();
        o.liveProjects = 1;
        Stage::Install (o);
        std::vector<Stage::Item> const before = Stage::TakeReport ();
        TestKit::RemoveTree (LogPath ());
        EXPECT_EQ (c.code, RunQuiet (std::string (c.args) + " /log " + TestKit::Quote (LogPath ())));
        if (c.removed)
        {
            Scenario::WaitForClone ();
            ExpectAllRemoved (Stage::TakeReport (), false);
            EXPECT_NE (std::string::npos, Log ().find ("answered Yes (/force)")) << Log ();
        }
        else
        {
            ExpectNothingRemoved (before);
            EXPECT_NE (std::string::npos, Log ().find ("question: There are still projects")) << Log ();
            EXPECT_NE (std::string::npos, Log ().find ("answered No (no /force)")) << Log ();
            ExpectLogEnds ("stopped before anything was removed", c.code);
        }
    }
}

// A program file held open is scheduled for the restart: 3010. A machine
// key that may not be changed remains: 1603, and the product stays listed.
TEST_F (Quiet, ScheduledAndRemainingItemsInTheExitCode)
{
    {
        Stage::Install (Standard ());
        std::string const held = InProgramFolder ("Vantrel.exe");
        HANDLE file = ::CreateFileA (held.c_str (), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE (INVALID_HANDLE_VALUE, file);
        EXPECT_EQ (3010u, RunQuiet ("/quiet /log " + TestKit::Quote (LogPath ())));
        ::CloseHandle (file);
        bool listed = false;
        for (std::string const & item : TestKit::PendingDeletions ())
            listed = listed || item.find ("vantrel.exe") != std::string::npos;
        EXPECT_TRUE (listed);
        EXPECT_NE (std::string::npos, Log ().find ("file scheduled for removal at the next restart: " + held)) << Log ();
        ExpectLogEnds ("completed", 3010);
        TestKit::ClearPendingDeletions ();
    }
    {
        Stage::Install (Standard ());
        TestKit::RemoveTree (LogPath ());
        TestKit::WriteDeniedKey denied (HKEY_LOCAL_MACHINE, Stage::ProductKey, KEY_WOW64_64KEY);
        EXPECT_EQ (1603u, RunQuiet ("/quiet /log " + TestKit::Quote (LogPath ())));
        EXPECT_TRUE (TestKit::PathExists (InProgramFolder ("Uninstall.exe")));
        EXPECT_NE (std::string::npos, Log ().find ("key left: HKEY_LOCAL_MACHINE\\Software\\Quorvance\\Vantrel (" +
                                                   TestKit::SystemReason (ERROR_ACCESS_DENIED)))
            << Log ();
        ExpectLogEnds ("completed", 1603);
    }
}

// Another run at work (here a user's, its dialog up): 1618, nothing removed.
TEST_F (Quiet, SecondRunWhileAnotherIsAtWork)
{
    Stage::Install (Standard ());
    std::vector<Stage::Item> const before = Stage::TakeReport ();
    TestKit::ChildProcess first = StartInstalled ();
    HWND dialog = TestKit::WaitForWindow (Caption, Long, "#32770", first.Id ());
    ASSERT_NE (nullptr, dialog);
    TestKit::ChildProcess second (InProgramFolder ("Uninstall.exe"), "/quiet");
    EXPECT_EQ (1618u, second.ExitCode (Long));
    ASSERT_TRUE (TestKit::PressButton (dialog, 1002));
    EXPECT_EQ (0u, first.ExitCode (Long));
    ExpectNothingRemoved (before);
}

// A command line that is not understood removes nothing: 87, and a box that
// lists the options unless /quiet is among the arguments. So does a log that
// cannot be created: 1622.
TEST_F (Quiet, RefusedCommandLinesAndLogs)
{
    Stage::Install (Standard ());
    std::vector<Stage::Item> const before = Stage::TakeReport ();
    std::string const missingFolderLog = _logs / "no such folder\\uninstall.log";
    struct Case
    {
        std::string args;
        DWORD code;
        char const * box;   // the first line of the box; nullptr for none
    } const cases [] = {
        { "/bogus", 87, "Unknown option: /bogus" },
        { "/quiet /bogus", 87, nullptr },
        { "/quiet /log", 87, nullptr },
        { "/quiet /log " + TestKit::Quote (missingFolderLog), 1622, nullptr },
    };
    for (Case const & c : cases)
    {
        SCOPED_TRACE (c.args);
        TestKit::ChildProcess run (InProgramFolder ("Uninstall.exe"), c.args);
        TestKit::BoxAnswerer box (Caption, IDOK, c.box != nullptr ? Long : 3000, run.Id ());
        EXPECT_EQ (c.box != nullptr, box.Result ().found);
        if (c.box != nullptr)
        {
            EXPECT_EQ (std::string (c.box) + "\n\n" + TestKit::CommandLineUsageText, box.Result ().text);
        }
        EXPECT_EQ (c.code, run.ExitCode (Long));
    }
    EXPECT_FALSE (TestKit::PathExists (missingFolderLog));
    ExpectNothingRemoved (before);
}

// At the screen the log is written as well: every box, and the end with exit code 0.
TEST_F (Quiet, LogOfARunAtTheScreen)
{
    Stage::Install (Standard ());
    TestKit::ChildProcess run (InProgramFolder ("Uninstall.exe"), "/log " + TestKit::Quote (LogPath ()));
    Confirm (run.Id ());
    CloseCompletion (run.Id ());
    EXPECT_EQ (0u, run.ExitCode (Long));
    Scenario::WaitForClone ();
    std::string const log = Log ();
    EXPECT_NE (std::string::npos, log.find ("mode: at the screen; options: /log " + LogPath ())) << log;
    EXPECT_NE (std::string::npos, log.find ("file removed: " + InProgramFolder ("Vantrel.exe"))) << log;
    EXPECT_NE (std::string::npos, log.find ("message: Deinstallation completed.")) << log;
    ExpectLogEnds ("completed", 0);
}
