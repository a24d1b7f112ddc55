// Damaged catalogs: every single-byte change and every truncation of a small
// catalog, and seeded random damage to a large one. Each load must end in a
// result or in one of the database's own failures, and never reserve more
// memory than the file's size can justify.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <set>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "CatalogWriter.h"
#include "catalog/Catalog.h"
#include "errors/Exception.h"
#include "errors/MessageOutput.h"
#include "support/AllocationHook.h"
#include "support/ScratchFolder.h"

namespace
{
    // Set only around a load, so the largest allocation recorded belongs to the catalog code and
    // not to the test's own bookkeeping.
    std::atomic<bool> g_tracking { false };
    std::atomic<std::size_t> g_largest { 0 };

    // Keeps the largest request size seen while tracking; the compare-exchange loop retries until
    // g_largest holds n or another thread has already raised it past n. It always returns true.
    bool RecordLargest (std::size_t n)
    {
        if (g_tracking.load (std::memory_order_relaxed))
        {
            std::size_t seen = g_largest.load (std::memory_order_relaxed);
            while (n > seen && !g_largest.compare_exchange_weak (seen, n))
            {
            }
        }
        return true;
    }
    // A namespace-scope object, so the hook is in place before any test of this file runs.
    TestKit::InstalledAllocationHook const hook (&RecordLargest);
}

namespace
{
    // Paths and names made while loading, beside what the files justify.
    std::size_t const Slack = 1024;

    // Counts for one sweep: loads that returned, loads that failed with a loud Win::Exception, and
    // loads refused with a quiet one.
    struct Tally
    {
        int tried = 0;
        int loaded = 0;
        int failed = 0;
        int refused = 0;
        // The sum of live projects over all successful loads.
        long liveSeen = 0;
        std::size_t worstExcess = 0;   // largest allocation beyond file bytes + slack
    };

    class Sweep : public ::testing::Test
    {
    protected:
        Sweep () : _folder ("catalog-sweep")
        {
            MessageOutput::Reset ();
            // The version refusal's information box is not shown: nothing may block.
            MessageOutput::SetVerbose (false);
        }
        ~Sweep () override { MessageOutput::Reset (); }

        std::string Catalog () const { return _folder / "Catalog"; }
        std::string Db (char const * name) const { return Catalog () + "\\Database\\" + name; }

        // Writes a file only when its content is not already there.
        void Put (char const * name, std::string const & bytes)
        {
            // operator[] makes an empty entry for a new name, so _known is what tells a first
            // write of empty bytes apart from an unchanged file.
            std::string & last = _written [name];
            if (_known.count (name) != 0 && last == bytes)
                return;
            HANDLE h = ::CreateFileA (Db (name).c_str (), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
            ASSERT_NE (INVALID_HANDLE_VALUE, h);
            DWORD put = 0;
            if (!bytes.empty ())
                ::WriteFile (h, bytes.data (), static_cast<DWORD> (bytes.size ()), &put, nullptr);
            ::CloseHandle (h);
            last = bytes;
            _known.insert (name);
        }

        // One load through the catalog, then a walk over its live projects.
        void Load (std::string const & switchBytes, std::string const & dataBytes, Tally & tally)
        {
            Put ("switch.bin", switchBytes);
            Put ("data1.bin", dataBytes);
            // data2.bin is always present and empty.
            Put ("data2.bin", "");
            ++tally.tried;
            // Reset before each load so the excess measured belongs to this input alone.
            g_largest = 0;
            g_tracking = true;
            try
            {
                ::Catalog catalog (Catalog (), false);
                int live = 0;
                for (GlobalDb::ProjectNote const * note : catalog.GetDb ().GetProjects ())
                    live += note->IsRemoved () ? 0 : 1;
                g_tracking = false;
                ++tally.loaded;
                tally.liveSeen += live;
            }
            catch (Win::Exception const & e)
            {
                g_tracking = false;
                // A quiet exception counts as refused, any other Win::Exception as failed.
                ++(e.IsQuiet () ? tally.refused : tally.failed);
            }
            catch (...)
            {
                g_tracking = false;
                ADD_FAILURE () << "a failure of another kind, input " << tally.tried;
            }
            // Budget example: a 3-byte switch file and a 100-byte data file allow 1127 bytes; a
            // largest allocation of 2000 then adds 873 of excess.
            std::size_t budget = switchBytes.size () + dataBytes.size () + Slack;
            // Only the worst excess of the sweep is kept.
            if (g_largest > budget && g_largest - budget > tally.worstExcess)
                tally.worstExcess = g_largest - budget;
        }

        static void Print (char const * what, Tally const & t, DWORD startTicks)
        {
            std::printf ("%s: %d inputs tried, %d loaded, %d failed, %d refused by version (%lu ms)\n", what,
                         t.tried, t.loaded, t.failed, t.refused,
                         static_cast<unsigned long> (::GetTickCount () - startTicks));
        }

        TestKit::ScratchFolder _folder;
        std::map<std::string, std::string> _written;
        std::set<std::string> _known;
    };
}

TEST_F (Sweep, DamagedCatalogsEndInAResultOrAFailure)
{
    // The small catalog: every single-byte change, every truncation.
    CatalogWriter::Contents small;
    small.projectSeconds = { -1, 5 };
    small.label = "ab";
    CatalogWriter::WriteCatalog (Catalog (), small);
    std::string const switchFile = TestKit::ReadFile (Db ("switch.bin"));
    std::string const dataFile = TestKit::ReadFile (Db ("data1.bin"));
    // The sweep's size rests on these files: the switch file gives 3 × 255 changed inputs, and the
    // data file more than 84 × 255.
    ASSERT_EQ (3u, switchFile.size ());
    ASSERT_GT (dataFile.size (), 84u);

    Tally bytes;
    DWORD start = ::GetTickCount ();
    for (std::size_t i = 0; i < switchFile.size (); ++i)
    {
        for (int v = 0; v < 256; ++v)
        {
            std::string changed = switchFile;
            // The unchanged byte value is skipped, so each input differs from the original.
            if (static_cast<unsigned char> (changed [i]) == v)
                continue;
            changed [i] = static_cast<char> (v);
            Load (changed, dataFile, bytes);
        }
    }
    for (std::size_t i = 0; i < dataFile.size (); ++i)
    {
        for (int v = 0; v < 256; ++v)
        {
            std::string changed = dataFile;
            if (static_cast<unsigned char> (changed [i]) == v)
                continue;
            changed [i] = static_cast<char> (v);
            Load (switchFile, changed, bytes);
        }
    }
    // Lengths from 0 to one short of the whole file; the full file is never loaded here.
    for (std::size_t n = 0; n < switchFile.size (); ++n)
        Load (switchFile.substr (0, n), dataFile, bytes);
    for (std::size_t n = 0; n < dataFile.size (); ++n)
        Load (switchFile, dataFile.substr (0, n), bytes);
    Print ("single-byte changes and truncations", bytes, start);
    EXPECT_EQ (0u, bytes.worstExcess);
    EXPECT_GT (bytes.loaded, 0);
    EXPECT_GT (bytes.failed, 0);
    // Each outcome must occur at least once, so the sweep reaches all three paths.
    EXPECT_GT (bytes.refused, 0);

    // A catalog with many projects: seeded random damage.
    CatalogWriter::Contents large;
    // Every third of the 120 projects, 40 in all, gets -1 seconds.
    for (int i = 0; i < 120; ++i)
        large.projectSeconds.push_back (i % 3 == 0 ? -1 : i);
    large.userNotes = 10;
    large.label = "a label";
    CatalogWriter::WriteCatalog (Catalog (), large);
    // WriteCatalog rewrote the files behind Put's record; clearing _known makes the next Put write
    // again.
    _known.clear ();
    std::string const bigSwitch = TestKit::ReadFile (Db ("switch.bin"));
    std::string const bigData = TestKit::ReadFile (Db ("data1.bin"));

    // A fixed seed makes every run damage the same bytes, so a failing round can be replayed.
    std::mt19937 random (20261215);
    long const extremes [] = { 0, -1, 1, 0x7FFFFFFF, -0x7FFFFFFF - 1, 0x10000000, -12, 0xBACA, 3, 4 };
    Tally mutations;
    start = ::GetTickCount ();
    for (int round = 0; round < 3000; ++round)
    {
        std::string changed = bigData;
        // One to four edits per round; each edit picks its position within what the earlier edits
        // left.
        int edits = 1 + static_cast<int> (random () % 4);
        for (int e = 0; e < edits && !changed.empty (); ++e)
        {
            std::size_t at = random () % changed.size ();
            switch (random () % 4)
            {
            case 0:
                changed [at] = static_cast<char> (random ());
                break;
            case 1:
            {
                // A long at a long boundary takes an extreme value.
                at &= ~std::size_t (3);
                long v = extremes [random () % (sizeof (extremes) / sizeof (extremes [0]))];
                for (int b = 0; b < 4 && at + b < changed.size (); ++b)
                    changed [at + b] = static_cast<char> ((static_cast<unsigned long> (v) >> (8 * b)) & 0xFF);
                break;
            }
            case 2:
                // Position 0 empties the data and ends the edits of this round.
                changed.resize (at);
                break;
            default:
                // Removes 1 to 16 bytes; erase stops at the end of the string.
                changed.erase (at, 1 + random () % 16);
                break;
            }
        }
        // Only the data file is damaged; the large catalog's switch file stays intact.
        Load (bigSwitch, changed, mutations);
    }
    Print ("random damage to a large catalog", mutations, start);
    EXPECT_EQ (0u, mutations.worstExcess);
    // Loads and refusals are not required here, only that some damage ends in a failure.
    EXPECT_GT (mutations.failed, 0);
}
