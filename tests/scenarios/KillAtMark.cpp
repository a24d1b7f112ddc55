// The test build's step marks: the program ends itself at the mark that the
// environment variable VANTREL_KILL_AT names ("name", or "name#k" for its k-th
// time: "program file" comes once a folder, after its first file), with TerminateProcess, as a crash or the Task Manager ends it:
// nothing of the program runs after it, no destructor, no clean-up.
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "KillAtMark.h"
#include "uninstall/StepMarks.h"

namespace
{
    struct Count
    {
        char name [64];
        int times;
    };
    Count g_counts [32] = {};

    // How many times this mark has been passed, this time included.
    int Pass (char const * name) noexcept
    {
        for (Count & count : g_counts)
        {
            if (count.name [0] == '\0')
            {
                std::strncpy (count.name, name, sizeof (count.name) - 1);
                count.times = 1;
                return 1;
            }
            if (std::strcmp (count.name, name) == 0)
                return ++count.times;
        }
        return 0;
    }
}

void MarkStep (char const * name) noexcept
{
    DWORD const lastError = ::GetLastError ();
    int const times = Pass (name);
    char wanted [128] = "";
    DWORD len = ::GetEnvironmentVariableA (KillAtVariable, wanted, sizeof (wanted));
    if (len != 0 && len < sizeof (wanted))
    {
        char * hash = std::strchr (wanted, '#');
        int const at = hash != nullptr ? std::atoi (hash + 1) : 1;
        if (hash != nullptr)
            *hash = '\0';
        if (std::strcmp (wanted, name) == 0 && times == at)
            ::TerminateProcess (::GetCurrentProcess (), KilledExitCode);
    }
    ::SetLastError (lastError);
}
