// The timed build's step marks: each keeps the raw performance counter (which
// every process of the machine reads alike) in memory, and the program writes
// them as "name<TAB>counter" lines to the file that VANTREL_STEP_MARKS_FILE
// names when it ends. Nothing is written while the steps are timed.
#include <windows.h>

#include <cstdio>

#include "uninstall/StepMarks.h"

namespace
{
    class Marks
    {
    public:
        void Add (char const * name, long long counter) noexcept
        {
            if (_count < Capacity)
                _marks [_count++] = { name, counter };
        }

        ~Marks ()
        {
            char path [MAX_PATH * 3] = "";
            DWORD len = ::GetEnvironmentVariableA ("VANTREL_STEP_MARKS_FILE", path, sizeof (path));
            if (len == 0 || len >= sizeof (path) || _count == 0)
                return;
            HANDLE file = ::CreateFileA (path, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                         FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file == INVALID_HANDLE_VALUE)
                return;
            for (int i = 0; i < _count; ++i)
            {
                char line [128];
                int n = std::snprintf (line, sizeof (line), "%s\t%lld\n", _marks [i].name, _marks [i].counter);
                DWORD written = 0;
                if (n > 0)
                    ::WriteFile (file, line, static_cast<DWORD> (n), &written, nullptr);
            }
            ::CloseHandle (file);
        }

    private:
        struct Mark
        {
            char const * name;     // a literal of the program
            long long counter;
        };
        static int const Capacity = 64;
        Mark _marks [Capacity] = {};
        int _count = 0;
    };

    Marks g_marks;
}

void MarkStep (char const * name) noexcept
{
    LARGE_INTEGER now;
    ::QueryPerformanceCounter (&now);
    g_marks.Add (name, now.QuadPart);
}
