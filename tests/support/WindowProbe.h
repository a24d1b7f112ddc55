#pragma once
// Finds real top-level windows (message boxes, dialogs) of this or another
// process, reads what they show and presses their buttons, the way a user would.
#include <windows.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace TestKit
{
    enum : int
    {
        KeyEnter = -1000,   // answer by pressing Enter in the box
        KeyEscape = -1001,  // answer by pressing Escape
        NoAnswer = -1002    // only read the box, leave it up
    };

    struct BoxReport
    {
        bool found = false;
        HWND window = nullptr;
        DWORD processId = 0;
        std::string className;
        std::string caption;
        std::string text;          // the message box's text (static control 0xFFFF)
        LONG style = 0;
        LONG exStyle = 0;
        std::string icon;          // "hand", "exclamation", "asterisk", "question", "none" or "other"
        int defaultId = 0;         // the default push button's id, 0 when none
        HWND owner = nullptr;
        std::string ownerClass;    // the owner's window class, read with the box
        std::vector<std::pair<int, std::string>> buttons;  // id, text; in child order

        std::string ButtonText (int id) const;
        bool HasButton (int id) const;
    };

    // Waits (bounded) for a visible top-level window with this caption and class;
    // pid 0 takes any process. Returns null when none appeared in time.
    HWND WaitForWindow (char const * caption, DWORD timeoutMs, char const * className = "#32770",
                        DWORD pid = 0);
    // True when no such window shows up within the time.
    bool StaysAbsent (char const * caption, DWORD ms, char const * className = "#32770", DWORD pid = 0);
    // The number of visible top-level windows with this caption and class.
    int CountWindows (char const * caption, char const * className = "#32770", DWORD pid = 0);

    // Every top-level window of a process (0: of all), one line each, for failure reports.
    std::string DescribeWindows (DWORD pid);

    BoxReport ReadDialog (HWND dialog);
    // Clicks a button of a dialog (a posted WM_COMMAND, as the button itself sends).
    bool PressButton (HWND dialog, int id);
    // Presses a key in the focus window of the dialog's thread (Enter, Escape, ...).
    bool PressKey (HWND dialog, UINT vk);
    // Waits until the window is gone.
    bool WaitGone (HWND window, DWORD timeoutMs);

    // Reads a box and answers it with a button id or KeyEnter / KeyEscape, on a
    // thread of its own, so that the code under test may block in MessageBoxA.
    class BoxAnswerer
    {
    public:
        BoxAnswerer (std::string caption, int answer, DWORD timeoutMs = 20000, DWORD pid = 0,
                     std::string className = "#32770");
        ~BoxAnswerer ();
        BoxAnswerer (BoxAnswerer const &) = delete;
        BoxAnswerer & operator= (BoxAnswerer const &) = delete;

        // Waits for the thread and gives what it saw.
        BoxReport const & Result ();

    private:
        std::thread _thread;
        BoxReport _report;
        bool _joined = false;
    };
}
