// The common entry of the test programs. A program started with
// "--child <name> <args...>" runs one of its registered child routines instead
// of the tests (see ChildProcess.h), so that one executable can play both sides
// of a cross-process case.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

#include "support/ChildProcess.h"

int main (int argc, char ** argv)
{
    // No crash or critical-error boxes: a failing test must fail, not wait for a click.
    ::SetErrorMode (SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    std::setvbuf (stdout, nullptr, _IONBF, 0);
    if (argc >= 3 && std::strcmp (argv [1], "--child") == 0)
        return TestKit::RunChildRoutine (argv [2], argc - 3, argv + 3);
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS ();
}
