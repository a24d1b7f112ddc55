#pragma once
// Milliseconds from the performance counter, for the benchmark and demo programs.
#include <windows.h>

inline double PerfNowMs ()
{
    static LARGE_INTEGER const frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency (&f);
        return f;
    } ();
    LARGE_INTEGER t;
    ::QueryPerformanceCounter (&t);
    return static_cast<double> (t.QuadPart) * 1000.0 / static_cast<double> (frequency.QuadPart);
}
