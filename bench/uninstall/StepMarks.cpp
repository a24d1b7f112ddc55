// The benchmark build's step marks: each appends "name<TAB>counter" to the file
// that VANTREL_STEP_MARKS_FILE names, with the raw performance counter, which
// every process of the machine reads alike.
#include <windows.h>

#include <cstdio>

#include "uninstall/StepMarks.h"

void MarkStep (char const * name) noexcept
{
    LARGE_INTEGER now;
    ::QueryPerformanceCounter (&now);
    DWORD const lastError = ::GetLastError ();
    char path [MAX_PATH * 3] = "";
    DWORD len = ::GetEnvironmentVariableA ("VANTREL_STEP_MARKS_FILE", path, sizeof (path));
    if (len != 0 && len < sizeof (path))
    {
        HANDLE file = ::CreateFileA (path, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE)
        {
            char line [128];
            int n = std::snprintf (line, sizeof (line), "%s\t%lld\n", name,
                                   static_cast<long long> (now.QuadPart));
            DWORD written = 0;
            if (n > 0)
                ::WriteFile (file, line, static_cast<DWORD> (n), &written, nullptr);
            ::CloseHandle (file);
        }
    }
    // The marks must not change what the program sees.
    ::SetLastError (lastError);
}
