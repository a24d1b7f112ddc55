#pragma once
// Milliseconds from the performance counter, for the benchmark and demo programs.
// The counter is the machine's: a value read in another process converts alike.
#include <windows.h>

inline double PerfCounterToMs (long long ticks)
{
    static LARGE_INTEGER const frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency (&f);
        return f;
    } ();
    return static_cast<double> (ticks) * 1000.0 / static_cast<double> (frequency.QuadPart);
}

inline double PerfNowMs ()
{
    LARGE_INTEGER t;
    ::QueryPerformanceCounter (&t);
    return PerfCounterToMs (t.QuadPart);
}
