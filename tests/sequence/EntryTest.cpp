// The entry: the version gate's decision, the process-wide handlers of normal
// mode, and an exception that leaves the main window's controller during the loop.
#include <windows.h>
#include <objbase.h>

#include <cstdlib>
#include <exception>
#include <limits>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "app/EntryHandlers.h"
#include "app/EntryNormalMode.h"
#include "app/EntryVersionGate.h"
#include "errors/Exception.h"
#include "support/AllocationHook.h"
#include "support/ChildProcess.h"
#include "support/ScratchKey.h"
#include "support/WindowProbe.h"

TEST (VersionGate, AcceptsWindows9xAndNt4OrLater)
{
    struct Case
    {
        DWORD platform;
        DWORD major;
        bool accepted;
    } const cases [] = {
        { VER_PLATFORM_WIN32_WINDOWS, 4, true },   // 95, 98, Me
        { VER_PLATFORM_WIN32_WINDOWS, 0, true },   // any version
        { VER_PLATFORM_WIN32_NT, 3, false },       // NT 3.51
        { VER_PLATFORM_WIN32_NT, 4, true },
        { VER_PLATFORM_WIN32_NT, 5, true },
        { VER_PLATFORM_WIN32_NT, 10, true },
        { VER_PLATFORM_WIN32s, 3, false },
        { VER_PLATFORM_WIN32s, 4, false },
        { 3, 10, false },                          // CE
    };
    for (Case const & c : cases)
    {
        OSVERSIONINFOA v = {};
        v.dwOSVersionInfoSize = sizeof (v);
        v.dwPlatformId = c.platform;
        v.dwMajorVersion = c.major;
        EXPECT_EQ (c.accepted, IsSupportedWindows (v)) << "platform " << c.platform << " major " << c.major;
    }
}

TEST (VersionGate, ThisSystemPasses)
{
    EXPECT_TRUE (PassVersionGate ());
}

TEST (ProcessHandlers, OutOfMemoryBecomesAnExceptionWhileInstalled)
{
    std::new_handler before = std::get_new_handler ();
    std::terminate_handler beforeTerminate = std::get_terminate ();
    {
        ProcessHandlers handlers;
        EXPECT_NE (before, std::get_new_handler ());
        volatile size_t huge = std::numeric_limits<size_t>::max () - 4096;
        ::SetLastError (0xdeadbeef);
        try
        {
            char * p = new char [huge];
            delete [] p;
            ADD_FAILURE () << "the allocation succeeded";
        }
        catch (Win::Exception const & e)
        {
            EXPECT_STREQ ("Internal error: Out of memory", e.GetText ());
            EXPECT_STREQ ("", e.GetObjectName ());
        }
        // The nothrow form still answers null.
        EXPECT_EQ (nullptr, new (std::nothrow) char [huge]);
    }
    EXPECT_EQ (before, std::get_new_handler ());
    EXPECT_EQ (beforeTerminate, std::get_terminate ());
}

static TestKit::ChildRegistration terminating ("terminate", [] (int, char **) -> int {
    ProcessHandlers handlers;
    std::terminate ();
});

TEST (ProcessHandlers, UnexpectedExceptionShowsItsMessageAndEnds)
{
    TestKit::ChildProcess child = TestKit::ChildProcess::Self ("terminate");
    TestKit::BoxAnswerer answer ("Application", IDOK, 30000, child.Id ());
    TestKit::BoxReport const & box = answer.Result ();
    ASSERT_TRUE (box.found);
    EXPECT_EQ ("Unexpected system exception occurred during program execution.\nThe program will now exit.",
               box.text);
    // The system icons are handles of each process under Wine: only their presence is seen from here.
    EXPECT_NE ("none", box.icon);
    EXPECT_EQ (3u, child.ExitCode (30000));
}

// COM already on for this thread: CoInitialize answers S_FALSE, which the
// sequence refuses. The exception leaves the controller, the window procedure
// and the loop, and the entry shows it.
static TestKit::ChildRegistration comTaken ("com-taken", [] (int, char **) -> int {
    ::CoInitialize (nullptr);
    int code = RunNormalMode (::GetModuleHandleA (nullptr), SW_SHOWNORMAL, 0, nullptr, CommandLine ());
    ::CoUninitialize ();
    return code;
});

TEST (NormalMode, ComFailureReachesTheEntryAsOneExceptionBox)
{
    TestKit::ChildProcess child = TestKit::ChildProcess::Self ("com-taken");
    TestKit::BoxAnswerer answer ("Exception", IDOK, 30000, child.Id ());
    TestKit::BoxReport const & box = answer.Result ();
    ASSERT_TRUE (box.found);
    std::string const expected = "Vantrel Uninstaller problem: Couldn't initialize COM";
    EXPECT_EQ (expected, box.text.substr (0, expected.size ()));
    // The system icons are handles of each process under Wine: only their presence is seen from here.
    EXPECT_NE ("none", box.icon);
    EXPECT_EQ ("VantrelUninstall", box.ownerClass);
    // Ends without anyone answering the confirmation dialog: it never came up.
    EXPECT_EQ (0u, child.ExitCode (30000));
}

namespace
{
    // Allocations of this program, counted down while armed: the one that
    // reaches zero throws something that is no exception of the program's.
    long g_untilForeignThrow = -1;
}

namespace
{
    bool CountDownToForeignThrow (std::size_t)
    {
        if (g_untilForeignThrow >= 0 && g_untilForeignThrow-- == 0)
            throw 42;
        return true;
    }
    TestKit::InstalledAllocationHook const hook (&CountDownToForeignThrow);
}

// The first allocation of normal mode throws an int: the entry's last catch
// clause shows its box and the process still ends with 0.
static TestKit::ChildRegistration foreignException ("foreign-exception", [] (int, char **) -> int {
    g_untilForeignThrow = 0;
    int code = RunNormalMode (::GetModuleHandleA (nullptr), SW_SHOWNORMAL, 0, nullptr, CommandLine ());
    g_untilForeignThrow = -1;
    return code;
});

TEST (NormalMode, UnknownExceptionBoxAndExitCodeZero)
{
    TestKit::ChildProcess child = TestKit::ChildProcess::Self ("foreign-exception");
    TestKit::BoxAnswerer answer ("Application", IDOK, 30000, child.Id ());
    TestKit::BoxReport const & box = answer.Result ();
    ASSERT_TRUE (box.found);
    EXPECT_EQ ("Internal error: Unknown exception", box.text);
    EXPECT_NE ("none", box.icon);
    EXPECT_EQ (nullptr, box.owner);
    EXPECT_EQ (0u, child.ExitCode (30000));
}

namespace
{
    // Wine plays the Windows version that its settings name for a program's
    // file name: here Windows NT 3.51 for Uninstall.exe, which the gate refuses.
    class PlayedWindowsVersion
    {
    public:
        PlayedWindowsVersion (char const * exeName, char const * version)
            : _key (std::string ("Software\\Wine\\AppDefaults\\") + exeName)
        {
            TestKit::SetStringValue (HKEY_CURRENT_USER, _key, "Version", version);
        }
        ~PlayedWindowsVersion () { TestKit::DeleteKeyTree (HKEY_CURRENT_USER, _key); }

    private:
        std::string _key;
    };
}

TEST (VersionGate, RealProgramOnAnUnsupportedVersionShowsItsBoxAndEnds)
{
    PlayedWindowsVersion nt351 ("Uninstall.exe", "nt351");
    struct Case
    {
        char const * what;
        std::string args;
    } const cases [] =
    {
        { "a user's start", "" },
        // Clone mode passes the same gate first: it never gets to its handle or folder.
        { "clone mode", "0 " + TestKit::Quote (TestKit::ProgramFolder () + "\\no such folder") },
    };
    for (Case const & c : cases)
    {
        SCOPED_TRACE (c.what);
        TestKit::ChildProcess child (TestKit::ProgramFolder () + "\\Uninstall.exe", c.args);
        TestKit::BoxAnswerer answer ("Application", IDOK, 30000, child.Id ());
        TestKit::BoxReport const & box = answer.Result ();
        ASSERT_TRUE (box.found);
        EXPECT_EQ ("Unsupported Windows version", box.text);
        EXPECT_NE ("none", box.icon);
        EXPECT_EQ (nullptr, box.owner);
        EXPECT_EQ (0u, child.ExitCode (30000));
        EXPECT_EQ (nullptr, ::FindWindowA ("VantrelUninstall", nullptr));
    }
}
