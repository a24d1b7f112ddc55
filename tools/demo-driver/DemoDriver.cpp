// Answers the uninstaller for a user who is not there: presses
// "Yes, Remove Vantrel" in the confirmation dialog, answers the question about
// remaining projects, and closes the completion box; captures each window first.
//   DemoDriver [--run "COMMAND LINE"] [--shots FOLDER] [--projects yes|no]
//              [--timeout SECONDS] [--wait-gone PATH] [--no-window]
// --no-window: a run without windows (/quiet); any window of the uninstaller is
// reported and makes the exit code 5.
// --run starts the uninstaller (for instance through the system's uninstaller
// list) and waits for it to end; --wait-gone waits, bounded, until a file is
// gone (Uninstall.exe, removed by the clone after the uninstaller ended).
// Prints what it saw and "confirm-to-completion-ms N", the time from pressing
// "Yes, Remove Vantrel" to the completion box showing up.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "tools/PerfClock.h"
#include "WindowShot.h"

namespace
{
    // Compared exactly with the window text of dialog-class windows, so a longer or shorter
    // caption is not matched.
    char const Caption [] = "Vantrel Uninstaller";
    // The presence of this child control is what marks the confirmation dialog; no text is
    // compared for it.
    int const YesRemoveButton = 1001;
    char const ProjectsStart [] = "There are still projects";
    char const CompletionStart [] = "Deinstallation completed.";

    // Filled from the command line. Empty strings mean the option was not given, and the timeout
    // defaults to two minutes.
    struct Settings
    {
        std::string run;
        std::string shots;
        std::string waitGone;
        bool answerYes = true;
        bool noWindow = false;
        DWORD timeoutMs = 120000;
    };


    // EnumWindows callback. It keeps visible "#32770" windows whose caption equals Caption, and it
    // always returns TRUE so that every top-level window is visited.
    BOOL CALLBACK Collect (HWND window, LPARAM param)
    {
        char cls [64] = "";
        char caption [128] = "";
        ::GetClassNameA (window, cls, sizeof (cls));
        ::GetWindowTextA (window, caption, sizeof (caption));
        if (::IsWindowVisible (window) && std::strcmp (cls, "#32770") == 0 && std::strcmp (caption, Caption) == 0)
            reinterpret_cast<std::vector<HWND> *> (param)->push_back (window);
        return TRUE;
    }

    std::vector<HWND> UninstallerWindows ()
    {
        std::vector<HWND> windows;
        ::EnumWindows (Collect, reinterpret_cast<LPARAM> (&windows));
        return windows;
    }

    // Control 0xFFFF holds a message box's text. The result is empty when the control is missing
    // or not yet filled, and it is cut at 2047 characters.
    std::string BoxText (HWND box)
    {
        char text [2048] = "";
        ::GetDlgItemTextA (box, 0xFFFF, text, sizeof (text));
        return text;
    }

    // Posting returns at once, so the driver does not block on the dialog's handling. The id
    // becomes what the dialog reports as pressed.
    void Press (HWND dialog, int id)
    {
        // What the button itself sends when clicked.
        ::PostMessageA (dialog, WM_COMMAND, MAKEWPARAM (id, BN_CLICKED),
                        reinterpret_cast<LPARAM> (::GetDlgItem (dialog, id)));
    }

    // Does nothing without --shots. The image goes to FOLDER\name.bmp and replaces any file of
    // that name. The window is brought forward first because the capture copies screen pixels.
    void Shot (Settings const & s, HWND window, char const * name)
    {
        if (s.shots.empty ())
            return;
        // Let the window paint itself completely first.
        ::SetForegroundWindow (window);
        ::RedrawWindow (window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
        ::Sleep (700);
        std::string path = s.shots + "\\" + name + ".bmp";
        if (SaveWindowShot (window, path.c_str ()))
            std::printf ("screenshot %s\n", path.c_str ());
        else
            std::printf ("screenshot %s FAILED (error %lu)\n", path.c_str (), ::GetLastError ());
    }

    // Compares the first strlen(start) characters, so text shorter than start never matches.
    bool StartsWith (std::string const & text, char const * start)
    {
        return text.compare (0, std::strlen (start), start) == 0;
    }

    // Keeps each printed event on one output line.
    std::string OneLine (std::string text)
    {
        for (char & c : text)
            if (c == '\n' || c == '\r')
                c = ' ';
        return text;
    }

    // Polls every 5 ms until the completion box is answered, the timeout passes or the started
    // process exits. Exit codes: 0 on success, 3 without a completion box, and 5 when a window
    // appears in --no-window mode. 4 replaces any of these when the uninstaller is still running
    // after a further 60 seconds.
    int Drive (Settings const & s)
    {
        HANDLE process = nullptr;
        if (!s.run.empty ())
        {
            // CreateProcessA may write into the command-line buffer, so it gets a modifiable copy.
            std::string line = s.run;
            STARTUPINFOA si = {};
            si.cb = sizeof (si);
            PROCESS_INFORMATION pi = {};
            if (!::CreateProcessA (nullptr, &line [0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
            {
                std::printf ("cannot start: %s (error %lu)\n", s.run.c_str (), ::GetLastError ());
                return 1;
            }
            ::CloseHandle (pi.hThread);
            // Only the process handle is kept: it is polled in the loop and waited on at the end.
            process = pi.hProcess;
            std::printf ("started: %s\n", s.run.c_str ());
        }

        // Windows acted on are remembered, so each is answered or reported only once across polls.
        std::set<HWND> handled;
        double const start = PerfNowMs ();
        double confirmed = 0;
        bool completed = false;
        // The timeout counts from here in milliseconds, including the time before any window
        // appears.
        while (!completed && PerfNowMs () - start < s.timeoutMs)
        {
            for (HWND window : UninstallerWindows ())
            {
                if (handled.count (window) != 0)
                    continue;
                // In --no-window mode every matching window is only reported, never answered.
                if (s.noWindow)
                {
                    std::printf ("window appeared: %s\n", OneLine (BoxText (window)).c_str ());
                    handled.insert (window);
                    continue;
                }
                if (::GetDlgItem (window, YesRemoveButton) != nullptr)
                {
                    std::printf ("confirmation dialog up\n");
                    Shot (s, window, "dialog-103");
                    // Stamped just before the press. If no confirmation dialog was seen, confirmed
                    // stays 0 and no interval is printed.
                    confirmed = PerfNowMs ();
                    Press (window, YesRemoveButton);
                    std::printf ("pressed \"Yes, Remove Vantrel\"\n");
                    handled.insert (window);
                    continue;
                }
                std::string const text = BoxText (window);
                // Not added to handled, so the box is looked at again on the next poll.
                if (text.empty ())
                    continue;  // not filled in yet
                // Marked before answering, so a box that is still listed on the next poll is not
                // answered twice.
                handled.insert (window);
                if (StartsWith (text, CompletionStart))
                {
                    double const shown = PerfNowMs ();
                    std::printf ("completion box: %s\n", OneLine (text).c_str ());
                    if (confirmed != 0)
                        std::printf ("confirm-to-completion-ms %.1f\n", shown - confirmed);
                    Shot (s, window, "completion");
                    Press (window, IDOK);
                    completed = true;
                    // Leaves the window loop. The outer loop then ends because completed is set.
                    break;
                }
                if (StartsWith (text, ProjectsStart))
                {
                    std::printf ("projects question: answering %s\n", s.answerYes ? "Yes" : "No");
                    Shot (s, window, "projects-question");
                    Press (window, s.answerYes ? IDYES : IDNO);
                    // After the projects question, the other windows found in this pass are still
                    // handled.
                    continue;
                }
                std::printf ("other box: %s\n", OneLine (text).c_str ());
                Shot (s, window, "other-box");
                // Any other box is dismissed with OK so the uninstaller can go on.
                Press (window, IDOK);
            }
            // The loop also ends once the started process has exited, even without a completion
            // box, and this gives result 3.
            if (process != nullptr && ::WaitForSingleObject (process, 0) == WAIT_OBJECT_0)
                break;
            ::Sleep (5);
        }
        if (s.noWindow)
            std::printf (handled.empty () ? "no window appeared\n" : "windows appeared: %u\n",
                         static_cast<unsigned> (handled.size ()));
        else if (!completed)
            std::printf ("no completion box\n");

        // For example, a normal run that answers the completion box gives 0, and a --no-window run
        // that saw one box gives 5.
        int result = s.noWindow ? (handled.empty () ? 0 : 5) : completed ? 0 : 3;
        if (process != nullptr)
        {
            if (::WaitForSingleObject (process, 60000) == WAIT_OBJECT_0)
            {
                DWORD code = 0;
                ::GetExitCodeProcess (process, &code);
                std::printf ("uninstaller ended, exit code %lu\n", code);
            }
            else
            {
                std::printf ("uninstaller still running\n");
                result = 4;
            }
            ::CloseHandle (process);
        }
        if (!s.waitGone.empty ())
        {
            bool gone = false;
            // At most 600 checks 50 ms apart, about 30 seconds. The file counts as gone when its
            // attributes cannot be read.
            for (int i = 0; i < 600 && !gone; ++i)
            {
                gone = ::GetFileAttributesA (s.waitGone.c_str ()) == INVALID_FILE_ATTRIBUTES;
                if (!gone)
                    ::Sleep (50);
            }
            std::printf ("%s %s\n", s.waitGone.c_str (), gone ? "is gone" : "is still there");
        }
        return result;
    }
}

int main (int argc, char ** argv)
{
    // Window rectangles and the screen in the same real pixels at any LogPixels.
    ::SetProcessDPIAware ();
    Settings s;
    // An option lacking its value, or an unknown argument, prints usage and exits with 2.
    for (int i = 1; i < argc; ++i)
    {
        std::string const arg = argv [i];
        bool const hasNext = i + 1 < argc;
        if (arg == "--run" && hasNext)
            s.run = argv [++i];
        else if (arg == "--shots" && hasNext)
            s.shots = argv [++i];
        else if (arg == "--projects" && hasNext)
            s.answerYes = std::strcmp (argv [++i], "no") != 0;
        else if (arg == "--timeout" && hasNext)
            s.timeoutMs = static_cast<DWORD> (std::atoi (argv [++i])) * 1000;
        else if (arg == "--wait-gone" && hasNext)
            s.waitGone = argv [++i];
        else if (arg == "--no-window")
            s.noWindow = true;
        else
        {
            std::fprintf (stderr, "usage: DemoDriver [--run CMD] [--shots DIR] [--projects yes|no] "
                                  "[--timeout S] [--wait-gone PATH] [--no-window]\n");
            return 2;
        }
    }
    int rc = Drive (s);
    std::fflush (stdout);
    return rc;
}
