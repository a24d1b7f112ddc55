/*
 * Tests the step that closes running copies of the product and its dispatcher. Each test starts
 * FakeProduct.exe children that create windows of the classes the step looks for, then times
 * CloseRunningInstances or a single InstanceWindow. The tests require that no real instance is
 * running.
 */
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "StepsKit.h"
#include "support/ChildProcess.h"
#include "uninstall/InstanceWindow.h"
#include "uninstall/RemovalSteps.h"

namespace
{
    char const ProductClass [] = "Quorvance Vantrel";
    char const DispatcherClass [] = "Quorvance Vantrel Mail Dispatcher";

    // Starts FakeProduct.exe and waits until its window exists.
    TestKit::ChildProcess StartFake (char const * which, std::string const & options)
    {
        // Each class gets its own event name, so two children started in one test signal
        // separately.
        std::string event = std::string ("VantrelStepsReady-") + which;
        TestKit::ReadySignal ready (event.c_str ());
        TestKit::ChildProcess child (TestKit::ProgramFolder () + "\\FakeProduct.exe",
                                     std::string ("--class ") + which + " --ready " + event + " " + options);
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function returning a
        // value; the child is returned even after a time-out.
        EXPECT_TRUE (ready.Wait (30000)) << which << " did not come up";
        return child;
    }
}

TEST (CloseInstances, NeitherProgramRunning)
{
    ASSERT_EQ (nullptr, ::FindWindowA (ProductClass, nullptr));
    ASSERT_EQ (nullptr, ::FindWindowA (DispatcherClass, nullptr));
    EXPECT_FALSE (InstanceWindow (ProductClass).Post (WM_DESTROY));
    DWORD start = StepsKit::Now ();
    CloseRunningInstances ();
    // Under 2 s shows that the step does not wait when neither window exists.
    EXPECT_LT (StepsKit::Now () - start, 2000u);
}

TEST (CloseInstances, WaitsOnlyAsLongAsTheProgramsTakeToEnd)
{
    TestKit::ChildProcess product = StartFake ("product", "--exit-delay 700");
    TestKit::ChildProcess dispatcher = StartFake ("dispatcher", "");
    DWORD start = StepsKit::Now ();
    CloseRunningInstances ();
    DWORD elapsed = StepsKit::Now () - start;
    // Both have ended when the step returns; the product took its 0.7 s.
    EXPECT_EQ (static_cast<DWORD> (WAIT_OBJECT_0), product.Wait (0));
    EXPECT_EQ (static_cast<DWORD> (WAIT_OBJECT_0), dispatcher.Wait (0));
    EXPECT_EQ (0u, product.ExitCode (0));
    // 650 ms leaves timer slack below the 700 ms exit delay; 9000 ms bounds the wait.
    EXPECT_GE (elapsed, 650u);
    EXPECT_LT (elapsed, 9000u);
}

TEST (CloseInstances, ProgramIgnoringTheMessageCostsTheTimeOut)
{
    TestKit::ChildProcess dispatcher = StartFake ("dispatcher", "--ignore-destroy");
    InstanceWindow window (DispatcherClass);
    ASSERT_TRUE (window.Exists ());
    DWORD start = StepsKit::Now ();
    window.DestroyAndWait (1500);
    DWORD elapsed = StepsKit::Now () - start;
    // 1450 ms leaves timer slack below the 1500 ms time-out that DestroyAndWait must spend in
    // full.
    EXPECT_GE (elapsed, 1450u);
    EXPECT_LT (elapsed, 9000u);
    EXPECT_TRUE (dispatcher.IsRunning ());
    // Used once: the object no longer holds the window.
    EXPECT_FALSE (window.Exists ());
    EXPECT_FALSE (window.Post (WM_DESTROY));
    // The child ignores WM_DESTROY, so it is ended here or it would outlive the test.
    dispatcher.Terminate ();
}
