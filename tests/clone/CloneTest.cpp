// Self-removal: the clone's command line, clone mode run by hand, and a whole
// clone life cycle (copy, suspended start, resume, wait, delete).
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/FilePath.h"
#include "platform/Handle.h"
#include "platform/TempPath.h"
#include "app/CloneJob.h"
#include "errors/Exception.h"
#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"
#include "support/ScratchKey.h"
#include "uninstall/CloneProcess.h"

namespace
{
    char const ProductKeyPath [] = "Software\\Quorvance";
    char const GoEvent [] = "VantrelCloneTestGo";
    char const StartedEvent [] = "VantrelCloneTestStarted";

    std::string UninstallerExe () { return TestKit::ProgramFolder () + "\\Uninstall.exe"; }

    std::string ClonePath ()
    {
        TempPath temp;
        return temp.GetFilePath ("Clone.exe");
    }

    bool WaitUntilGone (std::string const & path, DWORD ms)
    {
        for (DWORD waited = 0; waited < ms; waited += 100)
        {
            if (!TestKit::PathExists (path))
                return true;
            ::Sleep (100);
        }
        return !TestKit::PathExists (path);
    }

    // Runs the uninstaller with a hand-made command line (no program name in front,
    // as the clone gets it), letting it inherit every inheritable handle.
    class CloneRun
    {
    public:
        explicit CloneRun (std::string cmdLine, std::string const & exe = UninstallerExe ())
        {
            STARTUPINFOA si = {};
            si.cb = sizeof (si);
            PROCESS_INFORMATION pi = {};
            if (!::CreateProcessA (exe.c_str (), &cmdLine [0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                   &si, &pi))
                return;
            _thread.Reset (pi.hThread);
            _process.Reset (pi.hProcess);
        }
        ~CloneRun ()
        {
            if (_process && ::WaitForSingleObject (_process.Get (), 0) == WAIT_TIMEOUT)
            {
                ::TerminateProcess (_process.Get (), 1);
                ::WaitForSingleObject (_process.Get (), 10000);
            }
        }
        bool Started () const { return _process.IsValid (); }
        bool EndsWithin (DWORD ms) const { return ::WaitForSingleObject (_process.Get (), ms) == WAIT_OBJECT_0; }
        DWORD ExitCode () const
        {
            DWORD code = 0xFFFFFFFF;
            ::GetExitCodeProcess (_process.Get (), &code);
            return code;
        }

    private:
        Win::KernelHandle _process;
        Win::KernelHandle _thread;
    };

    std::string Hex8 (HANDLE h)
    {
        std::string line = CloneCommandLine (h, FilePath ("X:\\f"));
        return line.substr (0, 10);
    }

    // An inheritable handle of a process of our own, opened as the uninstaller opens itself.
    Win::KernelHandle InheritableProcessHandle (DWORD pid)
    {
        return Win::KernelHandle (::OpenProcess (SYNCHRONIZE | PROCESS_QUERY_INFORMATION, TRUE, pid));
    }

    class CloneMode : public ::testing::Test
    {
    protected:
        CloneMode () : _folder ("clone-program") {}
        void SetUp () override
        {
            TestKit::WriteFile (Uninstaller (), "not a program");
        }
        std::string Uninstaller () const { return _folder / "Uninstall.exe"; }
        std::string Folder () const { return _folder.Path (); }

        TestKit::ScratchFolder _folder;
    };
}

// ---------------------------------------------------------------- command line

TEST (CloneCommandLine, HandleInEightUpperCaseDigitsAndQuotedFolder)
{
    struct Case
    {
        ULONG_PTR handle;
        char const * folder;
        char const * expected;
    } const cases [] = {
        { 44, "D:\\Tools\\Product", "0x0000002C \"D:\\Tools\\Product\"" },
        { 0xABCDEF12, "D:\\Tools\\Product\\", "0xABCDEF12 \"D:\\Tools\\Product\"" },
        { 0x7fc, "C:\\Program Files\\Vantrel", "0x000007FC \"C:\\Program Files\\Vantrel\"" },
        { 4, "C:\\", "0x00000004 \"C:\"" },
        { 4, "C:", "0x00000004 \"C:\"" },
    };
    for (Case const & c : cases)
    {
        FilePath folder (c.folder);
        EXPECT_EQ (c.expected, CloneCommandLine (reinterpret_cast<HANDLE> (c.handle), folder)) << c.folder;
    }
}

TEST (CloneCommandLine, HandleTokenReadsBackWithAutomaticBase)
{
    struct Case
    {
        char const * text;
        ULONG_PTR handle;
    } const cases [] = {
        { "0x0000002C", 44 }, { "0x2c", 44 }, { "44", 44 }, { "054", 44 },
        { "0x2Cz", 44 }, { "C:\\Vantrel\\Uninstall.exe", 0 }, { "", 0 },
    };
    for (Case const & c : cases)
        EXPECT_EQ (c.handle, reinterpret_cast<ULONG_PTR> (CloneJob::ParseHandle (c.text))) << c.text;
    EXPECT_EQ ("0x0000002C", Hex8 (CloneJob::ParseHandle ("44")));
}

// ---------------------------------------------------------------- clone mode

static TestKit::ChildRegistration sleeper ("sleep", [] (int, char **) -> int {
    ::Sleep (60000);
    return 0;
});

TEST_F (CloneMode, StartedByHandWithAFolderDeletesNothing)
{
    // As a user would: program name first, then one argument naming the folder.
    CloneRun run (TestKit::Quote (UninstallerExe ()) + " \"" + Folder () + "\"");
    ASSERT_TRUE (run.Started ());
    // It ends by itself: no dialog or box waits for an answer.
    ASSERT_TRUE (run.EndsWithin (30000));
    EXPECT_EQ (0u, run.ExitCode ());
    EXPECT_TRUE (TestKit::PathExists (Uninstaller ()));
}

TEST_F (CloneMode, HandleOfSomethingElseThanAProcessDeletesNothing)
{
    SECURITY_ATTRIBUTES inherit = { sizeof (inherit), nullptr, TRUE };
    Win::KernelHandle signalled (::CreateEventA (&inherit, TRUE, TRUE, nullptr));
    ASSERT_TRUE (signalled.IsValid ());
    CloneRun run (Hex8 (signalled.Get ()) + " \"" + Folder () + "\"");
    ASSERT_TRUE (run.Started ());
    ASSERT_TRUE (run.EndsWithin (30000));
    EXPECT_EQ (0u, run.ExitCode ());
    EXPECT_TRUE (TestKit::PathExists (Uninstaller ()));
}

TEST_F (CloneMode, WaitsForTheProcessThenDeletesAndRemovesTheFolder)
{
    TestKit::ChildProcess parent = TestKit::ChildProcess::Self ("sleep");
    Win::KernelHandle handle = InheritableProcessHandle (parent.Id ());
    ASSERT_TRUE (handle.IsValid ());
    CloneRun run (Hex8 (handle.Get ()) + " \"" + Folder () + "\"");
    ASSERT_TRUE (run.Started ());
    EXPECT_FALSE (run.EndsWithin (2000));
    EXPECT_TRUE (TestKit::PathExists (Uninstaller ()));

    parent.Terminate ();
    ASSERT_TRUE (run.EndsWithin (30000));
    EXPECT_EQ (0u, run.ExitCode ());
    EXPECT_FALSE (TestKit::PathExists (Uninstaller ()));
    EXPECT_FALSE (TestKit::PathExists (Folder ()));
}

TEST_F (CloneMode, DecimalHandleAndAFolderThatKeepsOtherFiles)
{
    TestKit::WriteFile (_folder / "Readme.txt", "kept", true);
    TestKit::ChildProcess parent = TestKit::ChildProcess::Self ("sleep");
    Win::KernelHandle handle = InheritableProcessHandle (parent.Id ());
    parent.Terminate ();
    // A read-only Uninstall.exe goes as well.
    ::SetFileAttributesA (Uninstaller ().c_str (), FILE_ATTRIBUTE_READONLY);
    CloneRun run (std::to_string (reinterpret_cast<ULONG_PTR> (handle.Get ())) + " \"" + Folder () + "\"");
    ASSERT_TRUE (run.Started ());
    ASSERT_TRUE (run.EndsWithin (30000));
    EXPECT_FALSE (TestKit::PathExists (Uninstaller ()));
    EXPECT_TRUE (TestKit::PathExists (_folder / "Readme.txt"));
}

TEST_F (CloneMode, RootFolderArrivesAsItsDrive)
{
    std::string rootFile = "C:\\Uninstall.exe";
    TestKit::WriteFile (rootFile, "not a program");
    TestKit::ChildProcess parent = TestKit::ChildProcess::Self ("sleep");
    Win::KernelHandle handle = InheritableProcessHandle (parent.Id ());
    parent.Terminate ();
    CloneRun run (CloneCommandLine (handle.Get (), FilePath ("C:\\")));
    ASSERT_TRUE (run.Started ());
    ASSERT_TRUE (run.EndsWithin (30000));
    EXPECT_FALSE (TestKit::PathExists (rootFile));
    EXPECT_TRUE (TestKit::IsDirectory ("C:\\windows"));
    TestKit::RemoveTree (rootFile);
}

// ---------------------------------------------------------------- the whole life cycle

// Plays the uninstaller: makes the clone, waits for "go", then lets it run
// (by leaving the scope normally or by an exception) and ends a little later.
static TestKit::ChildRegistration uninstaller ("uninstaller", [] (int argc, char ** argv) -> int {
    bool raise = argc > 0 && std::string (argv [0]) == "throw";
    int result = 0;
    try
    {
        CloneProcess clone;
        clone.Start ();
        result = clone.IsCreated () ? 1 : 2;
        TestKit::ReadySignal::Raise (StartedEvent);
        HANDLE go = ::OpenEventA (SYNCHRONIZE, FALSE, GoEvent);
        ::WaitForSingleObject (go, 60000);
        ::CloseHandle (go);
        if (raise)
            throw Win::Exception ("Internal error: Cannot locate system folder Programs");
    }
    catch (Win::Exception const &)
    {
        result += 10;
    }
    ::Sleep (1500);
    return result;
});

class CloneLifeCycle : public ::testing::TestWithParam<bool>
{
protected:
    CloneLifeCycle () : _folder ("clone-life") {}
    void SetUp () override
    {
        TestKit::DeleteKeyTree (HKEY_CURRENT_USER, ProductKeyPath);
        TestKit::SetStringValue (HKEY_CURRENT_USER, "Software\\Quorvance\\Vantrel", "ProgramPath",
                                 (_folder.Path () + "\\").c_str ());
        TestKit::RemoveTree (ClonePath ());
    }
    void TearDown () override { TestKit::DeleteKeyTree (HKEY_CURRENT_USER, ProductKeyPath); }

    TestKit::ScratchFolder _folder;
};

TEST_P (CloneLifeCycle, CloneRemovesTheUninstallerAfterItEnds)
{
    bool raise = GetParam ();
    std::string uninstall = _folder / "Uninstall.exe";
    ASSERT_TRUE (::CopyFileA (UninstallerExe ().c_str (), uninstall.c_str (), FALSE));
    // A read-only leftover of an earlier run is overwritten.
    TestKit::WriteFile (ClonePath (), "old clone", true);

    HANDLE go = ::CreateEventA (nullptr, TRUE, FALSE, GoEvent);
    TestKit::ReadySignal started (StartedEvent);
    TestKit::ChildProcess child = TestKit::ChildProcess::Self ("uninstaller", raise ? "throw" : "");
    ASSERT_TRUE (started.Wait (30000));
    EXPECT_TRUE (TestKit::PathExists (ClonePath ()));
    EXPECT_NE ("old clone", TestKit::ReadFile (ClonePath ()).substr (0, 9));
    ::Sleep (1000);
    EXPECT_TRUE (TestKit::PathExists (uninstall)) << "the clone ran before it was let go";

    ::SetEvent (go);
    ::CloseHandle (go);
    // The clone runs now but waits for the uninstaller's end.
    ::Sleep (700);
    EXPECT_TRUE (TestKit::PathExists (uninstall));
    EXPECT_EQ (raise ? 11u : 1u, child.ExitCode (30000));
    EXPECT_TRUE (WaitUntilGone (uninstall, 30000));
    EXPECT_TRUE (WaitUntilGone (_folder.Path (), 10000));
    EXPECT_TRUE (WaitUntilGone (ClonePath (), 30000));
}

INSTANTIATE_TEST_SUITE_P (EndOfSequence, CloneLifeCycle, ::testing::Values (false, true),
                          [] (::testing::TestParamInfo<bool> const & info) {
                              return std::string (info.param ? "ByException" : "Normally");
                          });

static TestKit::ChildRegistration noSource ("no-source", [] (int, char **) -> int {
    CloneProcess clone;
    clone.Start ();
    return clone.IsCreated () ? 1 : 0;
});

class NoClone : public CloneLifeCycle
{
};

TEST_F (NoClone, WithoutUninstallExeInTheProgramFolder)
{
    TestKit::WriteFile (_folder / "Vantrel.exe");
    TestKit::ChildProcess child = TestKit::ChildProcess::Self ("no-source");
    EXPECT_EQ (0u, child.ExitCode (30000));
    EXPECT_FALSE (TestKit::PathExists (ClonePath ()));
    EXPECT_TRUE (TestKit::PathExists (_folder / "Vantrel.exe"));
}
