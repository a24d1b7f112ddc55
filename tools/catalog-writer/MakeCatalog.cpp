// MakeCatalog <catalogFolder> <live> <removed> [--stamp N]
// Writes a global catalog whose project table holds <removed> removed projects
// followed by <live> live ones.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CatalogWriter.h"
#include "errors/Exception.h"

namespace
{
    // Succeeds only when strtol consumed the whole text. Empty text and trailing characters such
    // as "3x" both fail.
    bool ParseLong (char const * text, long & value)
    {
        char * end = nullptr;
        value = std::strtol (text, &end, 10);
        return end != text && *end == '\0';
    }

    int Usage ()
    {
        std::fprintf (stderr, "usage: MakeCatalog <catalogFolder> <live> <removed> [--stamp N]\n");
        return 2;
    }
}

int main (int argc, char ** argv)
{
    // Either the three positional arguments alone or the three followed by exactly one "--stamp N"
    // pair; any other count prints usage and exits with 2.
    if (argc != 4 && argc != 6)
        return Usage ();
    long live = 0;
    long removed = 0;
    long stamp = CatalogWriter::ReadableStamp;
    // Negative counts are refused, but any parsed stamp value is accepted.
    if (!ParseLong (argv [2], live) || !ParseLong (argv [3], removed) || live < 0 || removed < 0)
        return Usage ();
    if (argc == 6 && (std::strcmp (argv [4], "--stamp") != 0 || !ParseLong (argv [5], stamp)))
        return Usage ();
    try
    {
        // The counts are narrowed to int for the writer.
        CatalogWriter::WriteCatalog (argv [1], static_cast<int> (live), static_cast<int> (removed), stamp);
    }
    catch (Win::Exception const & e)
    {
        // GetText may be null and is then printed as an empty string; the exit code 1 separates a
        // write failure from the usage code 2.
        std::fprintf (stderr, "MakeCatalog: %s %s (error %lu)\n", e.GetText () ? e.GetText () : "",
                      e.GetObjectName (), static_cast<unsigned long> (e.GetError ()));
        return 1;
    }
    std::printf ("%s: %ld live, %ld removed, stamp %ld\n", argv [1], live, removed, stamp);
    return 0;
}
