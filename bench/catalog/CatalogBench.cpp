// Times HasCatalogProjects on catalogs of 10^2 to 10^5 project notes (all but
// the last removed, so that the check walks the whole table): the median of
// several runs, and notes per second.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "CatalogWriter.h"
#include "catalog/Installation.h"
#include "catalog/ProjectCheck.h"
#include "errors/Exception.h"

namespace
{
    char const ProductKey [] = "Software\\Quorvance\\Vantrel";

    // Creates the product key under HKEY_CURRENT_USER if it is absent and writes one string value.
    // The size counts the terminating zero. Returns false when either call fails.
    bool SetValue (char const * name, std::string const & value)
    {
        HKEY key = nullptr;
        if (::RegCreateKeyExA (HKEY_CURRENT_USER, ProductKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
            ERROR_SUCCESS)
            return false;
        LONG r = ::RegSetValueExA (key, name, 0, REG_SZ, reinterpret_cast<BYTE const *> (value.c_str ()),
                                   static_cast<DWORD> (value.size () + 1));
        ::RegCloseKey (key);
        return r == ERROR_SUCCESS;
    }

    double Seconds (LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER freq)
    {
        // Counter ticks divided by ticks per second: 3,000,000 ticks at a frequency of 10,000,000
        // gives 0.3 s.
        return static_cast<double> (to.QuadPart - from.QuadPart) / static_cast<double> (freq.QuadPart);
    }
}

int main ()
{
    char temp [MAX_PATH + 1];
    DWORD len = ::GetTempPathA (sizeof (temp), temp);
    std::string catalog = std::string (temp, len) + "vantrel-bench-catalog";
    // Both values must be in place before the check runs; failing to write either ends the bench
    // with exit code 1.
    if (!SetValue ("ProgramPath", "C:\\Program Files\\Vantrel") || !SetValue ("CatalogPath", catalog))
    {
        std::fprintf (stderr, "cannot set the product key\n");
        return 1;
    }
    // The check reads the catalog of the installation the uninstaller runs from.
    SetRunningFolderForTest ("C:\\Program Files\\Vantrel");
    int const runs = 7;
    std::printf ("%10s %12s %14s %16s\n", "notes", "file bytes", "median ms", "notes per s");
    LARGE_INTEGER freq;
    ::QueryPerformanceFrequency (&freq);
    try
    {
        for (int notes : { 100, 1000, 10000, 100000 })
        {
            // The catalog is rewritten for each size before any timing, so writing it stays
            // outside the measured interval.
            CatalogWriter::WriteCatalog (catalog, 1, notes - 1);
            std::vector<double> times;
            for (int r = 0; r < runs; ++r)
            {
                LARGE_INTEGER t0, t1;
                ::QueryPerformanceCounter (&t0);
                // Only this call sits between the two counter reads. A false result means the
                // timed walk did not behave as set up, so the program stops rather than print
                // numbers for it.
                bool found = HasCatalogProjects ();
                ::QueryPerformanceCounter (&t1);
                if (!found)
                {
                    std::fprintf (stderr, "the live project was not found\n");
                    return 1;
                }
                times.push_back (Seconds (t0, t1, freq));
            }
            std::sort (times.begin (), times.end ());
            // With seven runs the sorted index 3 is taken, the fourth time, so up to three slow or
            // fast outliers on either side do not move it.
            double median = times [times.size () / 2];
            // Zeroed so that a failed query prints a size of 0; only the low 32 bits of the size
            // are printed.
            WIN32_FILE_ATTRIBUTE_DATA data = {};
            ::GetFileAttributesExA ((catalog + "\\Database\\data1.bin").c_str (), GetFileExInfoStandard, &data);
            // Notes per second divides the note count by the median: 10,000 notes in 0.004 s gives
            // 2,500,000.
            std::printf ("%10d %12lu %14.2f %16.0f\n", notes, static_cast<unsigned long> (data.nFileSizeLow),
                         median * 1000.0, notes / median);
        }
    }
    catch (Win::Exception const & e)
    {
        std::fprintf (stderr, "failure: %s %s\n", e.GetText () ? e.GetText () : "", e.GetObjectName ());
        return 1;
    }
    // The prefix is the build's own; the key is not left behind.
    ::RegDeleteKeyA (HKEY_CURRENT_USER, ProductKey);
    return 0;
}
