// scale_bench: how the shortcut search and the recursive key clearing grow.
// FindShortcuts walks a program tree of 10^2, 10^3 and 10^4 folders that holds
// none of the wanted shortcuts (so every folder is visited); DeleteKeyContents
// clears a key with 10^2, 10^3 and 10^4 subkeys (each with a value). Prints
// the time per item, which stays flat when the growth is linear, and this
// process's peak memory after each size.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <string>

#include "tools/PerfClock.h"
#include "platform/RegistryKey.h"
#include "errors/Exception.h"
#include "uninstall/ShortcutSearch.h"

namespace
{
    char const BenchKey [] = "Software\\VantrelBench";


    // The process's peak working set in MiB (bytes over 1,048,576). As a high-water mark it never
    // falls, so each row shows the largest footprint of any size timed so far.
    double PeakMiB ()
    {
        PROCESS_MEMORY_COUNTERS pmc = {};
        pmc.cb = sizeof (pmc);
        ::GetProcessMemoryInfo (::GetCurrentProcess (), &pmc, sizeof (pmc));
        return pmc.PeakWorkingSetSize / 1048576.0;
    }

    // Deletes files and subfolders depth first, then the folder itself. Failures are ignored, and
    // a folder that does not exist only makes the last call fail.
    void RemoveTree (std::string const & path)
    {
        WIN32_FIND_DATAA fd;
        HANDLE h = ::FindFirstFileA ((path + "\\*").c_str (), &fd);
        if (h != INVALID_HANDLE_VALUE)
        {
            do
            {
                std::string name = fd.cFileName;
                if (name == "." || name == "..")
                    continue;
                std::string sub = path + "\\" + name;
                if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    RemoveTree (sub);
                else
                    ::DeleteFileA (sub.c_str ());
            } while (::FindNextFileA (h, &fd));
            ::FindClose (h);
        }
        ::RemoveDirectoryA (path.c_str ());
    }

    // folders folders in groups of 10 below the root, each with one ordinary shortcut-like file.
    void MakeTree (std::string const & root, int folders)
    {
        ::CreateDirectoryA (root.c_str (), nullptr);
        // Each group is one folder plus nine below it, ten in all, so 1000 folders make 100
        // groups. Below 100 a single group is made, which gives at most ten folders.
        int const groups = folders >= 100 ? folders / 10 : 1;
        int made = 0;
        for (int g = 0; g < groups && made < folders; ++g)
        {
            std::string group = root + "\\Group " + std::to_string (g);
            ::CreateDirectoryA (group.c_str (), nullptr);
            ++made;
            for (int i = 0; i < 9 && made < folders; ++i, ++made)
            {
                std::string sub = group + "\\Tool " + std::to_string (i);
                ::CreateDirectoryA (sub.c_str (), nullptr);
                // An empty file with the shortcut extension gives the search a file to look at in
                // each leaf folder.
                HANDLE f = ::CreateFileA ((sub + "\\Readme.lnk").c_str (), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
                if (f != INVALID_HANDLE_VALUE)
                    ::CloseHandle (f);
            }
        }
    }

    void MakeKeys (int count)
    {
        HKEY root = nullptr;
        ::RegCreateKeyExA (HKEY_CURRENT_USER, BenchKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &root, nullptr);
        // Same grouping as MakeTree: ten keys per group, so 10,000 keys make 1000 groups of one
        // group key and nine items.
        int const groups = count >= 100 ? count / 10 : 1;
        int made = 0;
        for (int g = 0; g < groups && made < count; ++g)
        {
            HKEY group = nullptr;
            ::RegCreateKeyExA (root, ("Group " + std::to_string (g)).c_str (), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                               &group, nullptr);
            ++made;
            for (int i = 0; i < 9 && made < count; ++i, ++made)
            {
                HKEY sub = nullptr;
                ::RegCreateKeyExA (group, ("Item " + std::to_string (i)).c_str (), 0, nullptr, 0, KEY_ALL_ACCESS,
                                   nullptr, &sub, nullptr);
                // Each item gets one DWORD value, the running count, so the clearing has values as
                // well as keys to remove.
                DWORD value = static_cast<DWORD> (made);
                ::RegSetValueExA (sub, "Value", 0, REG_DWORD, reinterpret_cast<BYTE const *> (&value),
                                  sizeof (value));
                ::RegCloseKey (sub);
            }
            ::RegCloseKey (group);
        }
        ::RegCloseKey (root);
    }
}

int main ()
{
    char temp [MAX_PATH + 1] = "";
    ::GetTempPathA (sizeof (temp), temp);
    // If the temporary path cannot be read, the buffer stays empty and the tree is made relative
    // to the current folder.
    std::string const root = std::string (temp) + "vantrel-bench-programs";
    int const sizes [] = { 100, 1000, 10000 };
    try
    {
        std::printf ("FindShortcuts over a program tree without the wanted shortcuts\n");
        std::printf ("  %8s %12s %16s %14s\n", "folders", "total ms", "us per folder", "peak WS MiB");
        for (int n : sizes)
        {
            // Removing first makes each size start from an empty root, whatever a previous size or
            // run left behind.
            RemoveTree (root);
            MakeTree (root, n);
            FilePath folder (root);
            ShortcutFlags flags;
            // Both paths lie under a folder the generated tree never contains, so every folder is
            // visited and the result should stay false.
            ProductShortcutTest test ("C:\\nowhere\\Quorvance", "C:\\nowhere\\Vantrel");
            double const start = PerfNowMs ();
            bool all = FindShortcuts (folder, flags, test);
            double const ms = PerfNowMs () - start;
            // Microseconds per folder is ms × 1000 / n: 10,000 folders in 50 ms gives 5.00.
            std::printf ("  %8d %12.1f %16.2f %14.1f%s\n", n, ms, ms * 1000.0 / n, PeakMiB (),
                         all ? "  (unexpected: found)" : "");
        }
        RemoveTree (root);

        std::printf ("\nDeleteKeyContents over a key tree\n");
        std::printf ("  %8s %12s %16s %14s\n", "keys", "total ms", "us per key", "peak WS MiB");
        for (int n : sizes)
        {
            ::RegDeleteTreeA (HKEY_CURRENT_USER, BenchKey);
            MakeKeys (n);
            // The key is opened through the hive and Software before the clock starts, so only the
            // clearing is timed.
            RegistryRoot hive (HKEY_CURRENT_USER, "HKEY_CURRENT_USER");
            ExistingRegistryKey software (hive, "Software");
            ExistingRegistryKey key (software, "VantrelBench");
            double const start = PerfNowMs ();
            DeleteKeyContents (key);
            double const ms = PerfNowMs () - start;
            // Checked after the clock stops; a key that still holds anything is flagged on its row
            // instead of ending the run.
            bool const empty = IsKeyEmpty (key);
            std::printf ("  %8d %12.1f %16.2f %14.1f%s\n", n, ms, ms * 1000.0 / n, PeakMiB (),
                         empty ? "" : "  (unexpected: not empty)");
        }
        ::RegDeleteTreeA (HKEY_CURRENT_USER, BenchKey);
        ::RegDeleteKeyA (HKEY_CURRENT_USER, BenchKey);
    }
    catch (Win::Exception const & e)
    {
        // A failing call wrapped in the exception ends the bench, printing its text, object name
        // and system error number.
        std::printf ("scale_bench: %s %s (error %lu)\n", e.GetText () ? e.GetText () : "", e.GetObjectName (),
                     static_cast<unsigned long> (e.GetError ()));
        return 1;
    }
    return 0;
}
