// An exception that a controller lets escape inside the system's callbacks
// arrives at the caller of the loop (or of the window's creation) intact, and
// leaves no WM_QUIT behind that would close the caller's message box.
#include <windows.h>

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "ProbeWindow.h"
#include "errors/Exception.h"
#include "gui/ExceptionCarrier.h"
#include "gui/MessageLoop.h"

namespace
{
    char const failure [] = "Test: handler failed";

    bool QuitPending ()
    {
        MSG msg;
        return ::PeekMessageA (&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
    }

    bool Saw (Probe::RecordingController const & ctrl, std::string const & prefix)
    {
        for (std::string const & call : ctrl.calls)
            if (call.compare (0, prefix.size (), prefix) == 0)
                return true;
        return false;
    }

    class ExceptionCarrier : public ::testing::Test
    {
    protected:
        Probe::RecordingController ctrl;
        Probe::Window window { ctrl };

        void TearDown () override
        {
            EXPECT_FALSE (Win::IsExceptionHeld ());
            EXPECT_FALSE (QuitPending ());
        }
    };
}

TEST_F (ExceptionCarrier, WinExceptionFromAHandlerLeavesTheLoopIntact)
{
    ctrl.onCall = [] (std::string const & call)
    {
        if (call.compare (0, 15, "UserMessage 401") == 0)
        {
            ::SetLastError (0);
            throw Win::Exception (failure, "probe object", ERROR_ACCESS_DENIED);
        }
    };
    ::PostMessageA (window.Get (), WM_USER + 1, 0, 0);
    ::PostMessageA (window.Get (), WM_USER + 2, 0, 0);   // queued behind: never dispatched
    Win::MessageLoop loop;
    try
    {
        loop.Run ();
        FAIL () << "the loop ended normally";
    }
    catch (Win::Exception const & e)
    {
        EXPECT_EQ (failure, e.GetText ());
        EXPECT_STREQ ("probe object", e.GetObjectName ());
        EXPECT_EQ (static_cast<DWORD> (ERROR_ACCESS_DENIED), e.GetError ());
    }
    EXPECT_FALSE (Saw (ctrl, "UserMessage 402"));
    EXPECT_TRUE (::IsWindow (window.Get ()));

    // The next loop runs normally and reaches the controller again.
    ctrl.onCall = [] (std::string const & call)
    {
        if (call.compare (0, 15, "UserMessage 403") == 0)
            ::PostQuitMessage (7);
    };
    ::PostMessageA (window.Get (), WM_USER + 3, 0, 0);
    EXPECT_EQ (7, loop.Run ());
}

TEST_F (ExceptionCarrier, AnyOtherExceptionArrivesAsThrown)
{
    ctrl.onCall = [] (std::string const & call)
    {
        if (call.compare (0, 11, "UserMessage") == 0)
            throw std::runtime_error ("odd failure");
    };
    ::PostMessageA (window.Get (), WM_USER + 1, 0, 0);
    Win::MessageLoop loop;
    EXPECT_THROW (
        try { loop.Run (); } catch (std::runtime_error const & e) {
            EXPECT_STREQ ("odd failure", e.what ());
            throw;
        },
        std::runtime_error);
}

TEST_F (ExceptionCarrier, ExceptionInsideANestedModalLoopEndsIt)
{
    // 401 runs a message box; while it is up, the box's own loop dispatches
    // 402, whose handler throws. The box ends, then the main loop.
    HWND win = window.Get ();
    ctrl.onCall = [win] (std::string const & call)
    {
        if (call.compare (0, 15, "UserMessage 401") == 0)
        {
            ::PostMessageA (win, WM_USER + 2, 0, 0);
            ::MessageBoxA (win, "Nested loop", "Nested probe", MB_OK);
        }
        else if (call.compare (0, 15, "UserMessage 402") == 0)
        {
            throw Win::Exception (failure, nullptr, ERROR_INVALID_DATA);
        }
    };
    ::PostMessageA (win, WM_USER + 1, 0, 0);
    Win::MessageLoop loop;
    try
    {
        loop.Run ();
        FAIL () << "the loop ended normally";
    }
    catch (Win::Exception const & e)
    {
        EXPECT_EQ (failure, e.GetText ());
        EXPECT_EQ (static_cast<DWORD> (ERROR_INVALID_DATA), e.GetError ());
    }
    EXPECT_EQ (nullptr, ::FindWindowA ("#32770", "Nested probe"));
}

TEST_F (ExceptionCarrier, ExceptionFromTheCreationHandlerComesOutOfCreate)
{
    Probe::RecordingController failing;
    failing.onCall = [] (std::string const & call)
    {
        if (call.compare (0, 6, "Create") == 0)
            throw Win::Exception (failure, "creation", ERROR_OUTOFMEMORY);
    };
    try
    {
        Probe::Window win (failing, "Throwing probe");
        FAIL () << "the window was created";
    }
    catch (Win::Exception const & e)
    {
        // The original exception, not the creation failure that follows from it.
        EXPECT_EQ (failure, e.GetText ());
        EXPECT_STREQ ("creation", e.GetObjectName ());
        EXPECT_EQ (static_cast<DWORD> (ERROR_OUTOFMEMORY), e.GetError ());
    }
}
