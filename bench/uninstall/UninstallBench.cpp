// uninstall_bench [runs]: times whole uninstalls of a standard staged
// installation (no program running, no live project), from the press of
// "Yes, Remove Vantrel" to the moment the completion box shows up, step by step
// (the program's benchmark build marks each step), and the time from the
// program's start to dialog 103 on screen. In the same run, three baselines:
// the same deletions with the bare system calls; those plus the work the design
// adds to them (copying the executable to the temporary folder and starting the
// copy suspended); and those plus the completion box the design ends with (a
// message box shown on the screen and closed). Prints the medians, the ratio to
// the third baseline and the uninstaller's peak memory. The uninstaller staged
// is UninstallTimed.exe beside this program: the shipped program's twin, built
// with the same flags and with step marks.
#include <windows.h>
#include <psapi.h>
#include <shellapi.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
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

    struct CaptionSearch
    {
        char const * caption;
        HWND found;
    };

    BOOL CALLBACK MatchCaption (HWND w, LPARAM p)
    {
        CaptionSearch & s = *reinterpret_cast<CaptionSearch *> (p);
        char caption [64] = "";
        ::GetWindowTextA (w, caption, sizeof (caption));
        if (!::IsWindowVisible (w) || lstrcmpA (caption, s.caption) != 0)
            return TRUE;
        s.found = w;
        return FALSE;
    }

    HWND WaitCaption (char const * caption, DWORD ms)
    {
        double const until = PerfNowMs () + ms;
        while (PerfNowMs () < until)
        {
            CaptionSearch search = { caption, nullptr };
            ::EnumWindows (MatchCaption, reinterpret_cast<LPARAM> (&search));
            if (search.found != nullptr)
                return search.found;
            ::Sleep (1);
        }
        return nullptr;
    }

    // The steps the benchmark build marks, in order; the last interval ends
    // when the completion box is on screen.
    std::array<char const *, 9> const Steps = {
        "dialog closed", "project check", "running programs closed", "clone ready",
        "program files", "shortcuts", "registry", "box requested", "completion box"};

    struct RunResult
    {
        double startToDialog = -1;
        double start = -1;      // the moment "Yes, Remove Vantrel" was pressed
        double whole = -1;
        std::array<double, Steps.size ()> steps {};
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

    // The marks file of one run: each step's moment, or -1 where it is missing.
    std::array<double, Steps.size ()> ReadMarks (std::string const & path)
    {
        std::array<double, Steps.size ()> at;
        at.fill (-1);
        FILE * f = std::fopen (path.c_str (), "r");
        if (f == nullptr)
            return at;
        char line [256];
        while (std::fgets (line, sizeof (line), f) != nullptr)
        {
            char * tab = std::strchr (line, '\t');
            if (tab == nullptr)
                continue;
            *tab = '\0';
            for (size_t i = 0; i < Steps.size (); ++i)
                if (std::strcmp (line, Steps [i]) == 0)
                    at [i] = PerfCounterToMs (std::atoll (tab + 1));
        }
        std::fclose (f);
        return at;
    }

    RunResult TimeUninstall (std::string const & marksFile)
    {
        RunResult r;
        ::DeleteFileA (marksFile.c_str ());
        std::string exe = Stage::Join (Stage::GetLayout ().programFolder, "Uninstall.exe");
        std::string line = "\"" + exe + "\"";
        STARTUPINFOA si = {};
        si.cb = sizeof (si);
        PROCESS_INFORMATION pi = {};
        double const launched = PerfNowMs ();
        if (!::CreateProcessA (exe.c_str (), &line [0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
            return r;
        ::CloseHandle (pi.hThread);
        HWND dialog = WaitBox (pi.dwProcessId, true, 60000);
        if (dialog != nullptr)
        {
            r.startToDialog = PerfNowMs () - launched;
            ::Sleep (200);  // fully up
            double const start = PerfNowMs ();
            r.start = start;
            ::PostMessageA (dialog, WM_COMMAND, MAKEWPARAM (1001, BN_CLICKED),
                            reinterpret_cast<LPARAM> (::GetDlgItem (dialog, 1001)));
            HWND done = WaitBox (pi.dwProcessId, false, 60000);
            if (done != nullptr)
            {
                r.whole = PerfNowMs () - start;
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
        if (r.whole >= 0)
        {
            // The program writes its marks as it ends.
            std::array<double, Steps.size ()> at = ReadMarks (marksFile);
            at [Steps.size () - 1] = r.start + r.whole;
            double previous = r.start;
            for (size_t i = 0; i < Steps.size (); ++i)
            {
                r.steps [i] = at [i] < 0 ? -1 : at [i] - previous;
                if (at [i] >= 0)
                    previous = at [i];
            }
        }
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
    double TimeBareDeletions ()
    {
        Stage::Layout const & l = Stage::GetLayout ();
        double const start = PerfNowMs ();
        for (std::string const & file : Stage::ProductFiles ())
            DeleteFilePlain (file);
        for (std::string const & folder : Stage::ProductSubFolders ())
            ::RemoveDirectoryA (folder.c_str ());
        char from [MAX_PATH * 3 + 2] = {};
        lstrcpynA (from, l.catalogFolder.c_str (), MAX_PATH * 3);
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

    // The completion box the design ends with, as a plain program shows one: up
    // on the screen (found the way the uninstaller's box is found), then closed.
    char const BaselineBoxCaption [] = "Vantrel Baseline";

    double ShowAndCloseBox ()
    {
        double const start = PerfNowMs ();
        std::thread box ([] {
            ::MessageBoxA (nullptr, "Deinstallation completed.", BaselineBoxCaption,
                           MB_OK | MB_ICONASTERISK | MB_SETFOREGROUND);
        });
        HWND shown = WaitCaption (BaselineBoxCaption, 60000);
        double const onScreen = PerfNowMs ();
        if (shown != nullptr)
            ::PostMessageA (shown, WM_COMMAND, IDOK, 0);
        box.join ();
        return shown != nullptr ? onScreen - start : -1;
    }

    // What the design needs beyond the bare deletions: the executable copied to
    // the temporary folder and started suspended, then the same deletions, and
    // with withBox the completion box on screen. The suspended copy is ended and
    // removed after the clock stops.
    double TimeCloneAndDeletions (bool withBox)
    {
        std::string const exe = Stage::Join (Stage::GetLayout ().programFolder, "Uninstall.exe");
        char temp [MAX_PATH * 3] = "";
        ::GetTempPathA (sizeof (temp), temp);
        std::string const copy = std::string (temp) + "BaselineClone.exe";
        std::string line = "\"" + copy + "\"";
        STARTUPINFOA si = {};
        si.cb = sizeof (si);
        PROCESS_INFORMATION pi = {};
        double const start = PerfNowMs ();
        bool started = ::CopyFileA (exe.c_str (), copy.c_str (), FALSE) &&
                       ::CreateProcessA (copy.c_str (), &line [0], nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                                         nullptr, nullptr, &si, &pi);
        TimeBareDeletions ();
        bool const boxShown = !withBox || ShowAndCloseBox () >= 0;
        double const total = PerfNowMs () - start;
        if (started)
        {
            ::TerminateProcess (pi.hProcess, 0);
            ::WaitForSingleObject (pi.hProcess, 10000);
            ::CloseHandle (pi.hThread);
            ::CloseHandle (pi.hProcess);
        }
        ::DeleteFileA (copy.c_str ());
        return started && boxShown ? total : -1;
    }

    double Median (std::vector<double> v)
    {
        std::sort (v.begin (), v.end ());
        size_t n = v.size ();
        return n == 0 ? 0 : (n % 2 ? v [n / 2] : (v [n / 2 - 1] + v [n / 2]) / 2);
    }

    void PrintRow (char const * what, double ms)
    {
        std::printf ("  %-56s %10.1f\n", what, ms);
    }
}

int main (int argc, char ** argv)
{
    int const runs = argc > 1 ? std::max (5, std::atoi (argv [1])) : 5;
    Stage::Options options;
    options.uninstaller = Stage::Join (OwnFolder (), "UninstallTimed.exe");
    char temp [MAX_PATH * 3] = "";
    ::GetTempPathA (sizeof (temp), temp);
    std::string const marksFile = std::string (temp) + "vantrel-step-marks.txt";
    ::SetEnvironmentVariableA ("VANTREL_STEP_MARKS_FILE", marksFile.c_str ());

    std::vector<double> startToDialog, whole, bare, cloneAndBare, cloneBareAndBox;
    std::array<std::vector<double>, Steps.size ()> steps;
    SIZE_T peakWs = 0;
    SIZE_T peakPf = 0;
    try
    {
        // A process's first box loads what every later one finds ready; the
        // uninstaller has shown its dialog before its box.
        if (ShowAndCloseBox () < 0)
        {
            std::printf ("the baseline's message box did not show up\n");
            return 1;
        }
        for (int i = 0; i < runs; ++i)
        {
            Stage::Install (options);
            RunResult r = TimeUninstall (marksFile);
            if (r.whole < 0)
            {
                std::printf ("run %d: the uninstaller did not complete\n", i + 1);
                Stage::Clear ();
                return 1;
            }
            startToDialog.push_back (r.startToDialog);
            whole.push_back (r.whole);
            for (size_t s = 0; s < Steps.size (); ++s)
                if (r.steps [s] >= 0)
                    steps [s].push_back (r.steps [s]);
            peakWs = std::max (peakWs, r.peakWorkingSet);
            peakPf = std::max (peakPf, r.peakPagefile);
            Stage::Install (options);
            bare.push_back (TimeBareDeletions ());
            Stage::Install (options);
            double const c = TimeCloneAndDeletions (false);
            Stage::Install (options);
            double const cb = TimeCloneAndDeletions (true);
            if (c < 0 || cb < 0)
            {
                std::printf ("run %d: a baseline could not start its copy or show its box\n", i + 1);
                Stage::Clear ();
                return 1;
            }
            cloneAndBare.push_back (c);
            cloneBareAndBox.push_back (cb);
            std::printf ("run %d: uninstall %.1f ms; baselines %.1f, %.1f and %.1f ms\n", i + 1, whole.back (),
                         bare.back (), cloneAndBare.back (), cloneBareAndBox.back ());
        }
        Stage::Clear ();
        ::DeleteFileA (marksFile.c_str ());
    }
    catch (std::exception const & e)
    {
        std::printf ("uninstall_bench: %s\n", e.what ());
        return 1;
    }
    std::printf ("\nWhole uninstall, medians of %d runs (%zu files, 7 shortcuts, catalog, registry entries)\n",
                 runs, Stage::ProductFiles ().size ());
    std::printf ("  %-56s %10s\n", "", "ms");
    PrintRow ("process start -> dialog 103 on screen", Median (startToDialog));
    std::printf ("  \"Yes, Remove Vantrel\" pressed, then:\n");
    for (size_t s = 0; s < Steps.size (); ++s)
    {
        std::string label = std::string ("  -> ") + Steps [s];
        PrintRow (label.c_str (), Median (steps [s]));
    }
    double const u = Median (whole);
    double const b1 = Median (bare);
    double const b2 = Median (cloneAndBare);
    double const b3 = Median (cloneBareAndBox);
    PrintRow ("whole uninstall (pressed -> completion box)", u);
    PrintRow ("baseline 1: bare deletions", b1);
    PrintRow ("baseline 2: copy + suspended start + bare deletions", b2);
    PrintRow ("baseline 3: baseline 2 + a message box on screen", b3);
    // The first line that starts with "ratio" is the one to read.
    std::printf ("ratio (whole uninstall / baseline 3): %.2f (target 1.5 or less)\n", b3 > 0 ? u / b3 : 0.0);
    std::printf ("  whole uninstall against baseline 1: %.2f, against baseline 2: %.2f\n", b1 > 0 ? u / b1 : 0.0,
                 b2 > 0 ? u / b2 : 0.0);
    std::printf ("  Uninstall.exe peak working set %.1f MiB, peak pagefile usage %.1f MiB\n",
                 peakWs / 1048576.0, peakPf / 1048576.0);
    return 0;
}
