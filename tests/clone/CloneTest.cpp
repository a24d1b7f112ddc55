// Self-removal: the clone's command line, clone mode run by hand, and a whole
// clone life cycle (copy, suspended start, resume, wait, delete).
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ArgumentQuote.h"
#include "platform/FilePath.h"
#include "platform/Handle.h"
#include "platform/PrivateFolder.h"
#include "platform/TempPath.h"
#include "app/CloneJob.h"
#include "catalog/Installation.h"
#include "errors/Exception.h"
#include "support/ChildProcess.h"
#include "support/CloneCopies.h"
#include "support/ScratchFolder.h"
#include "support/ScratchKey.h"
#include "uninstall/CloneProcess.h"

namespace
{
    char const ProductKeyPath [] = "Software\\Quorvance";
    char const GoEvent [] = "VantrelCloneTestGo";
    char const StartedEvent [] = "VantrelCloneTestStarted";

    std::string UninstallerExe () { return TestKit::ProgramFolder () + "\\Uninstall.exe"; }

    // Where an earlier version put its copy, and where somebody may plant one.
    std::string ClonePath ()
    {
        TempPath temp;
        return temp.GetFilePath ("Clone.exe");
    }

    // Processes that a process of ours has started (a clone left suspended).
    std::vector<DWORD> ChildrenOf (DWORD parent)
    {
        std::vector<DWORD> ids;
        TestKit::ForEachProcess ([&] (PROCESSENTRY32 const & entry) {
            if (entry.th32ParentProcessID == parent)
                ids.push_back (entry.th32ProcessID);
        });
        return ids;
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

    // The child routines play the uninstaller run from the program folder that
    // the per-user product key names.
    void RunFromTheRecordedProgramFolder ()
    {
        std::string folder = TestKit::ReadValue (HKEY_CURRENT_USER, "Software\\Quorvance\\Vantrel", "ProgramPath");
        SetRunningFolderForTest (folder.c_str ());
    }

    // What the registry step does before the clone is let go: the installation is no longer recorded.
    void RemoveTheProductKey ()
    {
        TestKit::DeleteKeyTree (HKEY_CURRENT_USER, "Software\\Quorvance");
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
        // The canonical folder: trailing separators and dot segments go, a root keeps its backslash.
        { 4, "D:\\Tools\\Product\\\\\\", "0x00000004 \"D:\\Tools\\Product\"" },
        { 4, "D:\\Tools\\Old\\..\\Product\\.", "0x00000004 \"D:\\Tools\\Product\"" },
        { 4, "D:/Tools/Product", "0x00000004 \"D:\\Tools\\Product\"" },
        // A backslash before the closing quote is doubled, or it would escape the quote.
        { 4, "C:\\", "0x00000004 \"C:\\\\\"" },
        { 4, "C:", "0x00000004 \"C:\\\\\"" },
    };
    for (Case const & c : cases)
    {
        FilePath folder (c.folder);
        EXPECT_EQ (c.expected, CloneCommandLine (reinterpret_cast<HANDLE> (c.handle), folder)) << c.folder;
    }
}

TEST (CloneCommandLine, MultibyteFolderOfMaximalLengthArrivesWhole)
{
    // In the UTF-8 code page a folder the system accepts (up to 259 characters)
    // may take three times as many bytes: nothing of it may be cut.
    std::string folder = "C:\\Program Files\\Vantrel \xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1";
    while (folder.size () < 3 * 240)
        folder += "\xE2\x82\xAC"; // the euro sign, three bytes
    EXPECT_EQ ("0x0000002C \"" + folder + "\"", CloneCommandLine (reinterpret_cast<HANDLE> (44), FilePath (folder)));
}

TEST (CloneCommandLine, ArgumentsAreQuotedByTheStandardRules)
{
    struct Case
    {
        char const * arg;
        char const * quoted;
    } const cases [] = {
        { "C:\\Program Files\\Vantrel", "\"C:\\Program Files\\Vantrel\"" },
        { "", "\"\"" },
        { "C:\\", "\"C:\\\\\"" },
        { "a\\\\", "\"a\\\\\\\\\"" },
        { "a\"b", "\"a\\\"b\"" },
        { "a\\\"b", "\"a\\\\\\\"b\"" },
        { "a\\b\\\\c", "\"a\\b\\\\c\"" },
        { "/elevated", "\"/elevated\"" },
        { "Vantrel \xCE\xA9\xCE\xBC\xE2\x82\xAC\\", "\"Vantrel \xCE\xA9\xCE\xBC\xE2\x82\xAC\\\\\"" },
    };
    for (Case const & c : cases)
        EXPECT_EQ (c.quoted, QuoteArgument (c.arg)) << c.arg;
}

// The run time's own splitting (the one the clone's entry sees) gives each
// argument back, whatever backslashes and quotes it holds.
TEST (CloneCommandLine, QuotedArgumentsSplitBackWhole)
{
    std::vector<std::string> const args = { "C:\\Program Files\\Vantrel\\", "a\\\\", "a\"b\\\"c",
                                            "C:\\", "", "Vantrel \xCE\xA9\xCE\xBC\xE2\x82\xAC" };
    std::string line = "program";
    for (std::string const & arg : args)
        line += " " + QuoteArgument (arg);
    TestKit::ScratchFolder scratch ("clone-split");
    std::string const report = scratch / "args.txt";
    TestKit::ChildProcess child = TestKit::ChildProcess::Self ("write-args", TestKit::Quote (report) + " " +
                                                                                line.substr (sizeof ("program")));
    ASSERT_EQ (0u, child.ExitCode (30000));
    std::string expected;
    for (std::string const & arg : args)
        expected += arg + '\n';
    EXPECT_EQ (expected, TestKit::ReadFile (report));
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

// Writes its arguments after the report's path, one a line, into the report.
static TestKit::ChildRegistration writeArgs ("write-args", [] (int argc, char ** argv) -> int {
    if (argc < 1)
        return 2;
    std::string text;
    for (int i = 1; i < argc; ++i)
        text += std::string (argv [i]) + '\n';
    TestKit::WriteFile (argv [0], text);
    return 0;
});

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

// Holds argv[0] open without delete sharing, as a running program holds its
// file, for argv[1] milliseconds after it has told that it holds it.
static TestKit::ChildRegistration holdFile ("hold-file", [] (int argc, char ** argv) -> int {
    if (argc < 2)
        return 2;
    HANDLE file = ::CreateFileA (argv [0], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 3;
    TestKit::ReadySignal::Raise (StartedEvent);
    ::Sleep (static_cast<DWORD> (std::atoi (argv [1])));
    ::CloseHandle (file);
    return 0;
});

// The uninstaller that the clone waits for may have been started by a run that
// waits for it (the run that asked for administrator rights): that run still
// holds Uninstall.exe a moment after the uninstaller has ended.
TEST_F (CloneMode, UninstallerStillInUseAMomentLongerIsDeletedWhenFree)
{
    TestKit::ReadySignal holding (StartedEvent);
    TestKit::ChildProcess holder = TestKit::ChildProcess::Self ("hold-file", TestKit::Quote (Uninstaller ()) + " 3000");
    ASSERT_TRUE (holding.Wait (30000));
    TestKit::ChildProcess parent = TestKit::ChildProcess::Self ("sleep");
    Win::KernelHandle handle = InheritableProcessHandle (parent.Id ());
    parent.Terminate ();
    CloneRun run (Hex8 (handle.Get ()) + " \"" + Folder () + "\"");
    ASSERT_TRUE (run.Started ());
    ASSERT_TRUE (run.EndsWithin (30000));
    EXPECT_EQ (0u, holder.ExitCode (0)) << "the clone ended before the file was free";
    EXPECT_FALSE (TestKit::PathExists (Uninstaller ()));
    EXPECT_FALSE (TestKit::PathExists (Folder ()));
}

TEST_F (CloneMode, KeepsTheUninstallerWhileTheInstallationIsRecorded)
{
    char const UninstallEntry [] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vantrel";
    struct Case
    {
        char const * name;
        HKEY hive;
        char const * key;
        char const * value;
        std::string data;
        bool kept;
    } const cases [] = {
        { "per-user product key", HKEY_CURRENT_USER, "Software\\Quorvance\\Vantrel", "ProgramPath", Folder (), true },
        { "machine product key", HKEY_LOCAL_MACHINE, "Software\\Quorvance\\Vantrel", "ProgramPath", Folder () + "\\",
          true },
        { "Uninstall entry", HKEY_LOCAL_MACHINE, UninstallEntry, "UninstallString",
          "\"" + Folder () + "\\Uninstall.exe\"", true },
        { "a key naming another folder", HKEY_CURRENT_USER, "Software\\Quorvance\\Vantrel", "ProgramPath",
          "C:\\Elsewhere", false },
    };
    for (Case const & c : cases)
    {
        SCOPED_TRACE (c.name);
        TestKit::WriteFile (Uninstaller (), "not a program");
        TestKit::SetStringValue (c.hive, c.key, c.value, c.data.c_str ());
        TestKit::ChildProcess parent = TestKit::ChildProcess::Self ("sleep");
        Win::KernelHandle handle = InheritableProcessHandle (parent.Id ());
        parent.Terminate ();
        CloneRun run (Hex8 (handle.Get ()) + " \"" + Folder () + "\"");
        ASSERT_TRUE (run.Started ());
        ASSERT_TRUE (run.EndsWithin (30000));
        EXPECT_EQ (c.kept, TestKit::PathExists (Uninstaller ()));
        TestKit::DeleteKeyTree (c.hive, c.key);
        TestKit::DeleteKeyTree (HKEY_CURRENT_USER, ProductKeyPath);
        TestKit::DeleteKeyTree (HKEY_LOCAL_MACHINE, ProductKeyPath);
    }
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
    RunFromTheRecordedProgramFolder ();
    int result = 0;
    try
    {
        CloneProcess clone;
        clone.Start ();
        result = clone.IsCreated () ? 1 : 2;
        result += clone.IsInJob () ? 0 : 100;
        TestKit::ReadySignal::Raise (StartedEvent);
        HANDLE go = ::OpenEventA (SYNCHRONIZE, FALSE, GoEvent);
        ::WaitForSingleObject (go, 60000);
        ::CloseHandle (go);
        if (raise)
            throw Win::Exception ("Internal error: Cannot locate system folder Programs");
        RemoveTheProductKey ();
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
        TestKit::RemoveEmptyCloneFolders ();
    }
    void TearDown () override
    {
        TestKit::DeleteKeyTree (HKEY_CURRENT_USER, ProductKeyPath);
        TestKit::WaitUntilNoCloneCopies (30000);
        TestKit::RemoveEmptyCloneFolders ();
    }

    TestKit::ScratchFolder _folder;
};

TEST_P (CloneLifeCycle, CloneRemovesTheUninstallerAfterItEnds)
{
    bool raise = GetParam ();
    std::string uninstall = _folder / "Uninstall.exe";
    ASSERT_TRUE (::CopyFileA (UninstallerExe ().c_str (), uninstall.c_str (), FALSE));
    // Somebody planted a Clone.exe in the temporary folder: it is neither run nor overwritten.
    TestKit::WriteFile (ClonePath (), "planted", true);

    HANDLE go = ::CreateEventA (nullptr, TRUE, FALSE, GoEvent);
    TestKit::ReadySignal started (StartedEvent);
    TestKit::ChildProcess child = TestKit::ChildProcess::Self ("uninstaller", raise ? "throw" : "");
    ASSERT_TRUE (started.Wait (30000));
    std::vector<std::string> const copies = TestKit::CloneCopies ();
    ASSERT_EQ (1u, copies.size ()) << "one copy, in a folder of its own";
    EXPECT_NE ("planted", TestKit::ReadFile (copies [0]).substr (0, 7));
    EXPECT_EQ ("planted", TestKit::ReadFile (ClonePath ()));
    ::Sleep (1000);
    EXPECT_TRUE (TestKit::PathExists (uninstall)) << "the clone ran before it was let go";

    ::SetEvent (go);
    ::CloseHandle (go);
    // The clone runs now but waits for the uninstaller's end.
    ::Sleep (700);
    EXPECT_TRUE (TestKit::PathExists (uninstall));
    EXPECT_EQ (raise ? 11u : 1u, child.ExitCode (30000));
    EXPECT_TRUE (WaitUntilGone (copies [0], 30000));
    if (raise)
    {
        // The sequence ended early: the product key still records the
        // installation, and Uninstall.exe stays for the next run.
        EXPECT_TRUE (TestKit::PathExists (uninstall));
    }
    else
    {
        EXPECT_TRUE (WaitUntilGone (uninstall, 30000));
        EXPECT_TRUE (WaitUntilGone (_folder.Path (), 10000));
    }
    EXPECT_EQ ("planted", TestKit::ReadFile (ClonePath ()));
    TestKit::RemoveTree (ClonePath ());
}

INSTANTIATE_TEST_SUITE_P (EndOfSequence, CloneLifeCycle, ::testing::Values (false, true),
                          [] (::testing::TestParamInfo<bool> const & info) {
                              return std::string (info.param ? "ByException" : "Normally");
                          });

// The program folder as the registry may record it reaches the real clone
// whole: with trailing backslashes, with blanks, with names outside any
// single-byte code page.
struct FolderCase
{
    char const * name;
    char const * folder;        // below the scratch folder
    char const * recordedTail;  // what the registry's text adds
};

class CloneFolderText : public ::testing::TestWithParam<FolderCase>
{
protected:
    CloneFolderText () : _root ("clone-folder-text") {}
    void SetUp () override
    {
        ASSERT_EQ (65001u, ::GetACP ()) << "the test program needs the UTF-8 code page";
        TestKit::DeleteKeyTree (HKEY_CURRENT_USER, ProductKeyPath);
        TestKit::RemoveEmptyCloneFolders ();
    }
    void TearDown () override
    {
        TestKit::DeleteKeyTree (HKEY_CURRENT_USER, ProductKeyPath);
        TestKit::WaitUntilNoCloneCopies (30000);
        TestKit::RemoveEmptyCloneFolders ();
    }

    TestKit::ScratchFolder _root;
};

TEST_P (CloneFolderText, CloneRemovesTheUninstallerAndTheFolder)
{
    std::string const folder = _root / GetParam ().folder;
    TestKit::MakeDirs (folder);
    std::string const uninstall = folder + "\\Uninstall.exe";
    ASSERT_TRUE (::CopyFileA (UninstallerExe ().c_str (), uninstall.c_str (), FALSE));
    TestKit::SetStringValue (HKEY_CURRENT_USER, "Software\\Quorvance\\Vantrel", "ProgramPath",
                             (folder + GetParam ().recordedTail).c_str ());

    HANDLE go = ::CreateEventA (nullptr, TRUE, FALSE, GoEvent);
    TestKit::ReadySignal started (StartedEvent);
    TestKit::ChildProcess child = TestKit::ChildProcess::Self ("uninstaller");
    ASSERT_TRUE (started.Wait (30000));
    ::SetEvent (go);
    ::CloseHandle (go);
    EXPECT_EQ (1u, child.ExitCode (30000)) << "no clone was made";
    EXPECT_TRUE (WaitUntilGone (uninstall, 30000));
    EXPECT_TRUE (WaitUntilGone (folder, 10000));
}

INSTANTIATE_TEST_SUITE_P (
    Recorded, CloneFolderText,
    ::testing::Values (FolderCase { "TrailingBackslashes", "Vantrel", "\\\\\\" },
                       FolderCase { "Blanks", "Program Files\\Vantrel 2 Beta", "\\" },
                       FolderCase { "Multibyte", "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1 \xE8\xA1\xA8\\Vantrel", "" },
                       FolderCase { "MultibyteEndingInBackslashes", "Vantrel \xE8\xA1\xA8", "\\\\" }),
    [] (::testing::TestParamInfo<FolderCase> const & info) { return std::string (info.param.name); });

static TestKit::ChildRegistration noSource ("no-source", [] (int, char **) -> int {
    RunFromTheRecordedProgramFolder ();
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
    EXPECT_TRUE (TestKit::CloneFolders ().empty ());
    EXPECT_TRUE (TestKit::PathExists (_folder / "Vantrel.exe"));
}

// ---------------------------------------------------------------- the copy's folder

// Makes the clone and reports its folder, then lets it go.
static TestKit::ChildRegistration describeFolder ("describe-folder", [] (int argc, char ** argv) -> int {
    if (argc < 1)
        return 2;
    RunFromTheRecordedProgramFolder ();
    CloneProcess clone;
    clone.Start ();
    if (!clone.IsCreated ())
        return 3;
    TestKit::WriteFile (argv [0], clone.GetCopyFolder ());
    return 0;
});

namespace
{
    std::string CurrentUserSid ()
    {
        HANDLE token = nullptr;
        ::OpenProcessToken (::GetCurrentProcess (), TOKEN_QUERY, &token);
        BYTE buffer [256];
        DWORD size = 0;
        std::string sid;
        char * text = nullptr;
        if (::GetTokenInformation (token, TokenUser, buffer, sizeof (buffer), &size) &&
            ::ConvertSidToStringSidA (reinterpret_cast<TOKEN_USER *> (buffer)->User.Sid, &text))
        {
            sid = text;
            ::LocalFree (text);
        }
        ::CloseHandle (token);
        return sid;
    }
}

TEST_F (CloneLifeCycle, EachRunMakesANewFolderWithARandomName)
{
    std::string const report = _folder / "folder.txt";
    std::string firstFolder;
    for (int run = 0; run < 2; ++run)
    {
        // The clone of the first run removes Uninstall.exe (and the emptied folder) once that run has ended.
        TestKit::WaitUntilNoCloneCopies (30000);
        TestKit::MakeDirs (_folder.Path ());
        ASSERT_TRUE (::CopyFileA (UninstallerExe ().c_str (), (_folder / "Uninstall.exe").c_str (), FALSE));
        TestKit::ChildProcess child = TestKit::ChildProcess::Self ("describe-folder", TestKit::Quote (report));
        ASSERT_EQ (0u, child.ExitCode (30000));
        std::string const folder = TestKit::ReadFile (report);
        TempPath temp;
        std::string const prefix = temp.GetFilePath ("Vantrel-");
        ASSERT_EQ (prefix, folder.substr (0, prefix.size ()));
        EXPECT_EQ (32u, folder.size () - prefix.size ());
        EXPECT_EQ (std::string::npos, folder.find_first_not_of ("0123456789ABCDEF", prefix.size ())) << folder;
        EXPECT_NE (firstFolder, folder) << "each run makes a folder of its own";
        firstFolder = folder;
        // Its removal at the next restart is scheduled (this prefix lets anyone do so).
        std::string const pending = TestKit::ReadValue (
            HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Control\\Session Manager", "PendingFileRenameOperations");
        EXPECT_NE (std::string::npos, pending.find (folder.substr (prefix.size () - 8))) << folder;
    }
}

// Writes the access list that this process would give its clone's folder.
static TestKit::ChildRegistration writeAccess ("write-access", [] (int argc, char ** argv) -> int {
    if (argc < 1)
        return 2;
    TestKit::WriteFile (argv [0], PrivateFolderAccess ());
    return 0;
});

TEST (PrivateFolder, AccessForSystemAndTheAdministratorsAndTheUserOnlyWhenNotElevated)
{
    // Protected (nothing inherited from the temporary folder), full access for
    // the accounts, passed on to the files made inside. Wine keeps no access
    // lists on its files, so the list is checked as given to CreateDirectoryA.
    struct Case
    {
        char const * user;
        bool elevated;
        char const * sddl;
    } const cases [] = {
        { "S-1-5-21-1-2-3-1001", true, "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)" },
        { "", true, "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)" },
        { "S-1-5-21-1-2-3-1001", false, "D:P(A;OICI;FA;;;S-1-5-21-1-2-3-1001)(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)" },
        { "", false, "" },
    };
    for (Case const & c : cases)
        EXPECT_EQ (c.sddl, PrivateFolderAccess (c.user, c.elevated)) << c.user << " " << c.elevated;

    // This process has the full administrator token (as every process under Wine).
    std::string const sddl = PrivateFolderAccess ();
    EXPECT_EQ ("D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)", sddl);
    PSECURITY_DESCRIPTOR sd = nullptr;
    ASSERT_TRUE (::ConvertStringSecurityDescriptorToSecurityDescriptorA (sddl.c_str (), SDDL_REVISION_1, &sd,
                                                                         nullptr));
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ASSERT_TRUE (::GetSecurityDescriptorControl (sd, &control, &revision));
    EXPECT_NE (0, control & SE_DACL_PROTECTED);
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL dacl = nullptr;
    ASSERT_TRUE (::GetSecurityDescriptorDacl (sd, &present, &dacl, &defaulted));
    ASSERT_TRUE (present && dacl != nullptr);
    EXPECT_EQ (2u, dacl->AceCount);
    ::LocalFree (sd);

    // A process with the limited token keeps its user.
    TestKit::ScratchFolder scratch ("private-folder-access");
    std::string const report = scratch / "access.txt";
    TestKit::ChildProcess limited =
        TestKit::ChildProcess::Limited (TestKit::SelfPath (), "--child write-access " + TestKit::Quote (report));
    ASSERT_EQ (0u, limited.ExitCode (30000));
    EXPECT_EQ ("D:P(A;OICI;FA;;;" + CurrentUserSid () + ")(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)",
               TestKit::ReadFile (report));
}

TEST (PrivateFolder, AnExistingFolderIsNeverTakenOver)
{
    TestKit::ScratchFolder scratch ("private-folder");
    std::string const path = scratch / RandomFolderName ("Vantrel-");
    ::SetLastError (0xdeadbeef);
    ASSERT_TRUE (CreatePrivateFolder (path.c_str ()));
    EXPECT_TRUE (TestKit::IsDirectory (path));
    ::SetLastError (0xdeadbeef);
    EXPECT_FALSE (CreatePrivateFolder (path.c_str ()));
    EXPECT_EQ (static_cast<DWORD> (ERROR_ALREADY_EXISTS), ::GetLastError ());
    EXPECT_NE (RandomFolderName ("x"), RandomFolderName ("x"));
}

// Makes the clone and then waits to be ended, as an uninstaller killed from the
// Task Manager before it let its clone go. With "release": after it let it go.
static TestKit::ChildRegistration killedUninstaller ("killed-uninstaller", [] (int argc, char ** argv) -> int {
    RunFromTheRecordedProgramFolder ();
    CloneProcess clone;
    clone.Start ();
    if (argc > 0 && std::string (argv [0]) == "release")
    {
        RemoveTheProductKey ();
        clone.Release ();
    }
    TestKit::ReadySignal::Raise (StartedEvent);
    ::Sleep (60000);
    return 0;
});

TEST_F (CloneLifeCycle, KilledUninstallerTakesItsSuspendedCloneAlong)
{
    std::string uninstall = _folder / "Uninstall.exe";
    ASSERT_TRUE (::CopyFileA (UninstallerExe ().c_str (), uninstall.c_str (), FALSE));
    std::vector<DWORD> clones;
    std::string copy;
    {
        TestKit::ReadySignal started (StartedEvent);
        TestKit::ChildProcess killed = TestKit::ChildProcess::Self ("killed-uninstaller");
        ASSERT_TRUE (started.Wait (30000));
        clones = ChildrenOf (killed.Id ());
        ASSERT_EQ (1u, TestKit::CloneCopies ().size ());
        copy = TestKit::CloneCopies () [0];
        killed.Terminate ();
    }
    ASSERT_EQ (1u, clones.size ()) << "the suspended clone";
    // No clone waits for ever: it went with its uninstaller, and its copy with it.
    Win::KernelHandle process (::OpenProcess (SYNCHRONIZE, FALSE, clones [0]));
    if (process)
    {
        EXPECT_EQ (WAIT_OBJECT_0, ::WaitForSingleObject (process.Get (), 10000));
    }
    EXPECT_TRUE (WaitUntilGone (copy, 10000));
    // It never ran: Uninstall.exe is where it was.
    EXPECT_TRUE (TestKit::PathExists (uninstall));
}

TEST_F (CloneLifeCycle, CloneLetGoOutlivesItsUninstaller)
{
    std::string uninstall = _folder / "Uninstall.exe";
    ASSERT_TRUE (::CopyFileA (UninstallerExe ().c_str (), uninstall.c_str (), FALSE));
    {
        TestKit::ReadySignal started (StartedEvent);
        TestKit::ChildProcess killed = TestKit::ChildProcess::Self ("killed-uninstaller", "release");
        ASSERT_TRUE (started.Wait (30000));
        killed.Terminate ();
    }
    // Out of the job's reach, it did its work once the uninstaller had ended.
    EXPECT_TRUE (WaitUntilGone (uninstall, 30000));
    EXPECT_TRUE (TestKit::WaitUntilNoCloneCopies (30000));
}

// ---------------------------------------------------------------- start failures

// Runs CloneProcess::Start and writes "created|message|object|error" to argv[0].
// argv[1]: "plain", or "no-temp" (no temporary folder known; the current folder
// is argv[2], where a Clone.exe must stay untouched).
static TestKit::ChildRegistration startOnce ("start-once", [] (int argc, char ** argv) -> int {
    if (argc < 2)
        return 2;
    if (std::strcmp (argv [1], "no-temp") == 0 && argc >= 3)
    {
        ::SetCurrentDirectoryA (argv [2]);
        // Longer than any temporary folder the system gives out: GetTempPathA cannot tell it.
        std::string const tooLong = "C:\\" + std::string (2000, 't');
        for (char const * name : { "TMP", "TEMP", "USERPROFILE" })
            ::SetEnvironmentVariableA (name, tooLong.c_str ());
    }
    RunFromTheRecordedProgramFolder ();
    std::string result;
    bool created = false;
    try
    {
        CloneProcess clone;
        clone.Start ();
        created = clone.IsCreated ();
        result = "created";
    }
    catch (Win::Exception const & e)
    {
        result = std::string (created ? "created" : "none") + "|" + (e.GetText () ? e.GetText () : "") + "|" +
                 e.GetObjectName () + "|" + std::to_string (e.GetError ());
    }
    TestKit::WriteFile (argv [0], result);
    return 0;
});

class CloneStartFailure : public CloneLifeCycle
{
protected:
    std::string StartOnce (std::string const & args = "plain")
    {
        std::string const report = _folder / "start.txt";
        TestKit::WriteFile (report, "");
        TestKit::ChildProcess child = TestKit::ChildProcess::Self ("start-once", TestKit::Quote (report) + " " + args);
        EXPECT_EQ (0u, child.ExitCode (30000));
        // Nothing resumed: no process of that run is left, and none removes Uninstall.exe.
        EXPECT_TRUE (ChildrenOf (child.Id ()).empty ());
        return TestKit::ReadFile (report);
    }
    std::string Source () const { return _folder / "Uninstall.exe"; }
};

TEST_F (CloneStartFailure, CopyFailsThenNoCopyAndNoFolderStay)
{
    ASSERT_TRUE (::CopyFileA (UninstallerExe ().c_str (), Source ().c_str (), FALSE));
    // Another program holds the uninstaller open without sharing: it cannot be read.
    Win::FileHandle held (::CreateFileA (Source ().c_str (), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE (held.IsValid ());
    std::string const result = StartOnce ();
    held.Reset ();
    TempPath temp;
    std::string const head = "none|Cannot copy file|from: " + Source () + "\nto: " + temp.GetFilePath ("Vantrel-");
    EXPECT_EQ (head, result.substr (0, head.size ())) << result;
    EXPECT_EQ ("\\Clone.exe|" + std::to_string (ERROR_SHARING_VIOLATION), result.substr (head.size () + 32));
    EXPECT_TRUE (TestKit::CloneFolders ().empty ()) << "the emptied folder is removed at once";
    ::Sleep (1000);
    EXPECT_TRUE (TestKit::PathExists (Source ()));
}

TEST_F (CloneStartFailure, CopyCannotBeOpenedThenItIsDeleted)
{
    ASSERT_TRUE (::CopyFileA (UninstallerExe ().c_str (), Source ().c_str (), FALSE));
    // A read-only uninstaller gives a read-only copy, which cannot be opened for deletion on close.
    ASSERT_TRUE (::SetFileAttributesA (Source ().c_str (), FILE_ATTRIBUTE_READONLY));
    std::string const result = StartOnce ();
    ::SetFileAttributesA (Source ().c_str (), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ ("none|Internal error: Cannot open uninstall program file||" + std::to_string (ERROR_ACCESS_DENIED),
               result);
    EXPECT_TRUE (TestKit::CloneFolders ().empty ()) << "the copy and its folder are deleted";
    ::Sleep (1000);
    EXPECT_TRUE (TestKit::PathExists (Source ()));
}

TEST_F (CloneStartFailure, NoTemporaryFolderMakesNoCloneAndLeavesTheCurrentFolderAlone)
{
    ASSERT_TRUE (::CopyFileA (UninstallerExe ().c_str (), Source ().c_str (), FALSE));
    TestKit::ScratchFolder current ("clone-current");
    std::string const relative = current / "Clone.exe";
    TestKit::WriteFile (relative, "somebody's own Clone.exe");
    std::string const result = StartOnce ("no-temp " + TestKit::Quote (current.Path ()));
    EXPECT_EQ ("none|Cannot copy file|from: " + Source () + "\nto: Clone.exe|" + std::to_string (ERROR_PATH_NOT_FOUND),
               result);
    EXPECT_EQ ("somebody's own Clone.exe", TestKit::ReadFile (relative));
    EXPECT_TRUE (TestKit::PathExists (Source ()));
}

// ---------------------------------------------------------------- tokens that name no parent

TEST_F (CloneMode, PseudoHandleTokensEndAtOnceAndDeleteNothing)
{
    // Each of them reads as the clone's own process (or thread): waiting would never end.
    for (char const * token : { "-1", "4294967295", "0xFFFFFFFF", "0xfffffffe", "-2" })
    {
        CloneRun run (std::string (token) + " \"" + Folder () + "\"");
        ASSERT_TRUE (run.Started ());
        EXPECT_TRUE (run.EndsWithin (20000)) << token;
        EXPECT_TRUE (TestKit::PathExists (Uninstaller ())) << token;
    }
}

TEST (CloneHandleToken, PseudoHandlesAreNegativeIn32Bits)
{
    struct Case
    {
        char const * text;
        bool pseudo;
    } const cases [] = {
        { "-1", true }, { "4294967295", true }, { "0xFFFFFFFF", true }, { "0xFFFFFFFE", true },
        { "0x80000000", true }, { "0x0000002C", false }, { "0x7FFFFFFC", false }, { "0", false },
    };
    for (Case const & c : cases)
        EXPECT_EQ (c.pseudo, CloneJob::IsPseudoHandle (CloneJob::ParseHandle (c.text))) << c.text;
}

namespace
{
    std::string HexToken (HANDLE h)
    {
        char text [32];
        std::snprintf (text, sizeof (text), "0x%08lX",
                       static_cast<unsigned long> (reinterpret_cast<ULONG_PTR> (h) & 0xFFFFFFFFul));
        return text;
    }
}

// Clone mode in this process, on a real handle of this very process: it must
// neither wait for itself nor close the handle. argv[0]: the program folder.
static TestKit::ChildRegistration ownProcess ("own-process", [] (int argc, char ** argv) -> int {
    if (argc < 1)
        return 2;
    HANDLE self = ::OpenProcess (SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, ::GetCurrentProcessId ());
    if (self == nullptr)
        return 3;
    CloneJob job (HexToken (self).c_str (), argv [0]);
    job.Run ();
    DWORD flags = 0;
    return ::GetHandleInformation (self, &flags) ? 0 : 1;
});

TEST_F (CloneMode, HandleOfTheClonesOwnProcessIsRefusedAndKept)
{
    TestKit::ChildProcess child = TestKit::ChildProcess::Self ("own-process", TestKit::Quote (Folder ()));
    EXPECT_EQ (0u, child.ExitCode (20000)) << "waited for itself, or closed the handle";
    EXPECT_TRUE (TestKit::PathExists (Uninstaller ()));
}

TEST_F (CloneMode, HandleThatIsNoProcessIsNotClosed)
{
    Win::KernelHandle event (::CreateEventA (nullptr, TRUE, TRUE, nullptr));
    ASSERT_TRUE (event.IsValid ());
    CloneJob job (HexToken (event.Get ()).c_str (), Folder ().c_str ());
    job.Run ();
    DWORD flags = 0;
    EXPECT_TRUE (::GetHandleInformation (event.Get (), &flags)) << "the event was closed by clone mode";
    EXPECT_TRUE (TestKit::PathExists (Uninstaller ()));
}
