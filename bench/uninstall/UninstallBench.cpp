// uninstall_bench [runs]: times whole uninstalls of a standard staged
// installation (no program running, no live project), from the press of
// "Yes, Remove Vantrel" to the moment the completion box shows up, and, in the
// same run, a baseline that makes the same deletions with the bare system calls.
// Prints the medians, their ratio and the uninstaller's peak memory.
#include <windows.h>
#include <psapi.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/PerfClock.h"
#include "Stage.h"

namespace
{
    char const Caption [] = "Vantrel Uninstaller";


    std::string OwnFolder ()
    {
        char path [MAX_PATH] = "";
        DWORD len = ::GetModuleFileNameA (nullptr, path, sizeof (path));
        std::string text (path, len);
        return text.substr (0, text.find_last_of ('\\'));
    }

    struct BoxSearch
    {
        DWORD pid;
        bool wantDialog;
        HWND found;
    };

    BOOL CALLBACK MatchBox (HWND w, LPARAM p)
    {
        BoxSearch & s = *reinterpret_cast<BoxSearch *> (p);
        char cls [16] = "";
        char caption [64] = "";
        DWORD owner = 0;
        ::GetWindowThreadProcessId (w, &owner);
        ::GetClassNameA (w, cls, sizeof (cls));
        ::GetWindowTextA (w, caption, sizeof (caption));
        if (owner != s.pid || !::IsWindowVisible (w) || lstrcmpA (cls, "#32770") != 0 ||
            lstrcmpA (caption, Caption) != 0)
            return TRUE;
        // Dialog 103 has the "Yes, Remove Vantrel" button; the boxes do not.
        bool isDialog = ::GetDlgItem (w, 1001) != nullptr;
        if (isDialog != s.wantDialog)
            return TRUE;
        s.found = w;
        return FALSE;
    }

    HWND FindBox (DWORD pid, bool wantDialog)
    {
        BoxSearch search = { pid, wantDialog, nullptr };
        ::EnumWindows (MatchBox, reinterpret_cast<LPARAM> (&search));
        return search.found;
    }

    HWND WaitBox (DWORD pid, bool wantDialog, DWORD ms)
    {
        double const until = PerfNowMs () + ms;
        while (PerfNowMs () < until)
        {
            if (HWND w = FindBox (pid, wantDialog))
                return w;
            ::Sleep (1);
        }
        return nullptr;
    }

    struct RunResult
    {
        double ms = -1;
        SIZE_T peakWorkingSet = 0;
        SIZE_T peakPagefile = 0;
    };

    void ReadPeakMemory (HANDLE process, RunResult & r)
    {
        PROCESS_MEMORY_COUNTERS pmc = {};
        pmc.cb = sizeof (pmc);
        if (::GetProcessMemoryInfo (process, &pmc, sizeof (pmc)))
        {
            r.peakWorkingSet = std::max (r.peakWorkingSet, pmc.PeakWorkingSetSize);
            r.peakPagefile = std::max (r.peakPagefile, pmc.PeakPagefileUsage);
        }
    }

    RunResult TimeUninstall ()
    {
        RunResult r;
        std::string exe = Stage::Join (Stage::GetLayout ().programFolder, "Uninstall.exe");
        std::string line = "\"" + exe + "\"";
        STARTUPINFOA si = {};
        si.cb = sizeof (si);
        PROCESS_INFORMATION pi = {};
        if (!::CreateProcessA (exe.c_str (), &line [0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
            return r;
        ::CloseHandle (pi.hThread);
        HWND dialog = WaitBox (pi.dwProcessId, true, 60000);
        if (dialog != nullptr)
        {
            ::Sleep (200);  // fully up
            double const start = PerfNowMs ();
            ::PostMessageA (dialog, WM_COMMAND, MAKEWPARAM (1001, BN_CLICKED),
                            reinterpret_cast<LPARAM> (::GetDlgItem (dialog, 1001)));
            HWND done = WaitBox (pi.dwProcessId, false, 60000);
            if (done != nullptr)
            {
                r.ms = PerfNowMs () - start;
                // Read while the process lives: Wine keeps no counters for an ended one.
                // Every removal step is behind it, so its peak is the run's peak.
                ReadPeakMemory (pi.hProcess, r);
                ::Sleep (100);
                ::PostMessageA (done, WM_COMMAND, IDOK, 0);
            }
        }
        if (::WaitForSingleObject (pi.hProcess, 60000) != WAIT_OBJECT_0)
            ::TerminateProcess (pi.hProcess, 1);
        ReadPeakMemory (pi.hProcess, r);
        ::CloseHandle (pi.hProcess);
        // The clone removes Uninstall.exe after the uninstaller has ended.
        for (int i = 0; i < 600 && ::GetFileAttributesA (exe.c_str ()) != INVALID_FILE_ATTRIBUTES; ++i)
            ::Sleep (50);
        return r;
    }

    void DeleteFilePlain (std::string const & path)
    {
        ::SetFileAttributesA (path.c_str (), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileA (path.c_str ());
    }

    // The same deletions, one bare call each, no dialog, no clone.
    double TimeBaseline ()
    {
        Stage::Layout const & l = Stage::GetLayout ();
        double const start = PerfNowMs ();
        for (std::string const & file : Stage::ProductFiles ())
            DeleteFilePlain (file);
        for (std::string const & folder : Stage::ProductSubFolders ())
            ::RemoveDirectoryA (folder.c_str ());
        char from [MAX_PATH + 2] = {};
        lstrcpynA (from, l.catalogFolder.c_str (), MAX_PATH);
        SHFILEOPSTRUCTA op = {};
        op.wFunc = FO_DELETE;
        op.pFrom = from;
        op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI;
        ::SHFileOperationA (&op);
        for (Stage::ShortcutItem const & link : Stage::ProductShortcuts (false))
            DeleteFilePlain (link.path);
        ::RemoveDirectoryA (Stage::Join (l.programs, Stage::MakerGroup).c_str ());
        ::RegDeleteTreeA (HKEY_LOCAL_MACHINE, Stage::ProductKey);
        ::RegDeleteKeyA (HKEY_LOCAL_MACHINE, Stage::ProductKey);
        ::RegDeleteTreeA (HKEY_LOCAL_MACHINE, Stage::DispatcherKey);
        ::RegDeleteKeyA (HKEY_LOCAL_MACHINE, Stage::DispatcherKey);
        ::RegDeleteKeyA (HKEY_LOCAL_MACHINE, Stage::MakerKey);
        ::RegDeleteTreeA (HKEY_LOCAL_MACHINE, Stage::AppPathsKey);
        ::RegDeleteKeyA (HKEY_LOCAL_MACHINE, Stage::AppPathsKey);
        ::RegDeleteTreeA (HKEY_LOCAL_MACHINE, Stage::UninstallKey);
        ::RegDeleteKeyA (HKEY_LOCAL_MACHINE, Stage::UninstallKey);
        HKEY scc = nullptr;
        if (::RegOpenKeyExA (HKEY_LOCAL_MACHINE, Stage::SccKey, 0, KEY_SET_VALUE, &scc) == ERROR_SUCCESS)
        {
            ::RegSetValueExA (scc, Stage::SccProviderValue, 0, REG_SZ, reinterpret_cast<BYTE const *> (""), 1);
            ::RegCloseKey (scc);
        }
        HKEY installed = nullptr;
        if (::RegOpenKeyExA (HKEY_LOCAL_MACHINE, Stage::SccInstalledKey, 0, KEY_SET_VALUE, &installed) ==
            ERROR_SUCCESS)
        {
            ::RegDeleteValueA (installed, Stage::SccProductValue);
            ::RegCloseKey (installed);
        }
        DeleteFilePlain (Stage::Join (l.programFolder, "Uninstall.exe"));
        ::RemoveDirectoryA (l.programFolder.c_str ());
        return PerfNowMs () - start;
    }

    double Median (std::vector<double> v)
    {
        std::sort (v.begin (), v.end ());
        size_t n = v.size ();
        return n == 0 ? 0 : (n % 2 ? v [n / 2] : (v [n / 2 - 1] + v [n / 2]) / 2);
    }
}

int main (int argc, char ** argv)
{
    int const runs = argc > 1 ? std::max (1, std::atoi (argv [1])) : 5;
    Stage::Options options;
    options.uninstaller = Stage::Join (OwnFolder (), "Uninstall.exe");
    std::vector<double> uninstall;
    std::vector<double> baseline;
    SIZE_T peakWs = 0;
    SIZE_T peakPf = 0;
    try
    {
        for (int i = 0; i < runs; ++i)
        {
            Stage::Install (options);
            RunResult r = TimeUninstall ();
            if (r.ms < 0)
            {
                std::printf ("run %d: the uninstaller did not complete\n", i + 1);
                Stage::Clear ();
                return 1;
            }
            uninstall.push_back (r.ms);
            peakWs = std::max (peakWs, r.peakWorkingSet);
            peakPf = std::max (peakPf, r.peakPagefile);
            Stage::Install (options);
            baseline.push_back (TimeBaseline ());
            std::printf ("run %d: uninstaller %.1f ms, baseline %.1f ms\n", i + 1, uninstall.back (),
                         baseline.back ());
        }
        Stage::Clear ();
    }
    catch (std::exception const & e)
    {
        std::printf ("uninstall_bench: %s\n", e.what ());
        return 1;
    }
    double const u = Median (uninstall);
    double const b = Median (baseline);
    std::printf ("\nWhole uninstall, %d runs (%zu files, 7 shortcuts, catalog, registry entries)\n", runs,
                 Stage::ProductFiles ().size ());
    std::printf ("  %-52s %10s\n", "", "median ms");
    std::printf ("  %-52s %10.1f\n", "Uninstall.exe: \"Yes, Remove Vantrel\" -> completion", u);
    std::printf ("  %-52s %10.1f\n", "baseline: bare deletions", b);
    std::printf ("  %-52s %10.1f\n", "ratio", b > 0 ? u / b : 0.0);
    std::printf ("  Uninstall.exe peak working set %.1f MiB, peak pagefile usage %.1f MiB\n",
                 peakWs / 1048576.0, peakPf / 1048576.0);
    return 0;
}
