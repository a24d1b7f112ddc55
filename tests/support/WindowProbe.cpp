/*
 * Finds, reads and answers top-level windows for UI tests. Each search runs EnumWindows with a
 * Search record passed as the LPARAM. Match filters on visibility, optional class, exact caption
 * and optional process id, and keeps the first hit and a count. ReadDialog copies a box's caption,
 * text, styles, owner, buttons, default id and icon into a BoxReport. PressButton and PressKey
 * answer a box by posting messages. BoxAnswerer runs wait, read and answer on its own thread, and
 * Result or the destructor joins that thread before the report is used.
 */
#include "support/WindowProbe.h"

#include <cstring>

namespace TestKit
{
    namespace
    {
        // The filters are inputs; found and count are filled while EnumWindows runs.
        struct Search
        {
            char const * caption;
            char const * className;
            DWORD pid;
            // This is the first match in the order EnumWindows gives.
            HWND found;
            int count;
        };

        BOOL CALLBACK Match (HWND w, LPARAM lp)
        {
            Search & s = *reinterpret_cast<Search *> (lp);
            // Hidden windows are skipped, so a box not yet shown, or hidden after being answered,
            // is not found.
            if (!::IsWindowVisible (w))
                return TRUE;
            char buf [512];
            // A null className matches any class, and a pid of 0 matches any process.
            if (s.className != nullptr)
            {
                ::GetClassNameA (w, buf, sizeof (buf));
                if (std::strcmp (buf, s.className) != 0)
                    return TRUE;
            }
            ::GetWindowTextA (w, buf, sizeof (buf));
            // The comparison is exact and case-sensitive over the whole caption.
            if (std::strcmp (buf, s.caption) != 0)
                return TRUE;
            if (s.pid != 0)
            {
                DWORD pid = 0;
                ::GetWindowThreadProcessId (w, &pid);
                if (pid != s.pid)
                    return TRUE;
            }
            if (s.found == nullptr)
                s.found = w;
            ++s.count;
            // Always returning TRUE keeps the enumeration going, so count covers every match.
            return TRUE;
        }

        Search Find (char const * caption, char const * className, DWORD pid)
        {
            Search s = { caption, className, pid, nullptr, 0 };
            ::EnumWindows (Match, reinterpret_cast<LPARAM> (&s));
            return s;
        }

        std::string Text (HWND w)
        {
            // One extra char holds the NUL. The resize keeps only what GetWindowTextA copied; "OK"
            // gives len 2, a 3-char buffer and a result of 2.
            int len = ::GetWindowTextLengthA (w);
            std::string s (len + 1, '\0');
            len = ::GetWindowTextA (w, &s [0], len + 1);
            s.resize (len);
            return s;
        }

        struct Children
        {
            BoxReport * report;
        };

        // Compares the handle with the shared system icons loaded with a null instance. Any other
        // handle gives "other".
        char const * IconName (HICON icon)
        {
            struct { LPCSTR id; char const * name; } const known [] = {
                { IDI_HAND, "hand" }, { IDI_EXCLAMATION, "exclamation" },
                { IDI_ASTERISK, "asterisk" }, { IDI_QUESTION, "question" } };
            for (auto const & k : known)
            {
                if (::LoadIconA (nullptr, k.id) == icon)
                    return k.name;
            }
            return "other";
        }

        BOOL CALLBACK ReadChild (HWND w, LPARAM lp)
        {
            BoxReport & r = *reinterpret_cast<BoxReport *> (lp);
            char cls [64];
            ::GetClassNameA (w, cls, sizeof (cls));
            LONG style = static_cast<LONG> (::GetWindowLongPtrA (w, GWL_STYLE));
            int id = ::GetDlgCtrlID (w);
            // The class name is compared without regard to case. If several buttons have
            // BS_DEFPUSHBUTTON, the last one seen sets defaultId.
            if (_stricmp (cls, "Button") == 0)
            {
                r.buttons.emplace_back (id, Text (w));
                if ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
                    r.defaultId = id;
            }
            else if (_stricmp (cls, "Static") == 0 && (style & SS_TYPEMASK) == SS_ICON)
            {
                HICON icon = reinterpret_cast<HICON> (::SendMessageA (w, STM_GETICON, 0, 0));
                // A hidden icon static is ignored, so the icon stays "none" as ReadDialog preset
                // it.
                if (icon != nullptr && ::IsWindowVisible (w))
                    r.icon = IconName (icon);
            }
            return TRUE;
        }
    }

    std::string BoxReport::ButtonText (int id) const
    {
        // A missing id gives the same empty string as an empty caption; HasButton tells the two
        // apart.
        for (auto const & b : buttons)
        {
            if (b.first == id)
                return b.second;
        }
        return std::string ();
    }

    bool BoxReport::HasButton (int id) const
    {
        for (auto const & b : buttons)
        {
            if (b.first == id)
                return true;
        }
        return false;
    }

    HWND WaitForWindow (char const * caption, DWORD timeoutMs, char const * className, DWORD pid)
    {
        // The unsigned subtraction survives the tick count wrapping: start 0xFFFFFF00 and a
        // current count of 0x100 give 0x200.
        DWORD start = ::GetTickCount ();
        for (;;)
        {
            // The first search runs before any wait, so a timeout of 0 still looks once; after
            // that it polls every 50 ms.
            HWND w = Find (caption, className, pid).found;
            if (w != nullptr)
                return w;
            if (::GetTickCount () - start >= timeoutMs)
                return nullptr;
            ::Sleep (50);
        }
    }

    bool StaysAbsent (char const * caption, DWORD ms, char const * className, DWORD pid)
    {
        // When nothing appears this waits the full ms; it returns false as soon as a match shows.
        return WaitForWindow (caption, ms, className, pid) == nullptr;
    }

    int CountWindows (char const * caption, char const * className, DWORD pid)
    {
        return Find (caption, className, pid).count;
    }

    namespace
    {
        BOOL CALLBACK DescribeOne (HWND w, LPARAM lp)
        {
            // A pid of 0 in first lists every process's windows; second collects the lines.
            auto & out = *reinterpret_cast<std::pair<DWORD, std::string> *> (lp);
            DWORD pid = 0;
            ::GetWindowThreadProcessId (w, &pid);
            if (out.first != 0 && pid != out.first)
                return TRUE;
            char cls [64] = "";
            ::GetClassNameA (w, cls, sizeof (cls));
            RECT r = {};
            ::GetWindowRect (w, &r);
            char line [160];
            // Only the handle and class go through the 160-byte buffer. The window text, of any
            // length, is appended as a std::string.
            wsprintfA (line, "  %p %s \"", static_cast<void *> (w), cls);
            out.second += line;
            out.second += Text (w);
            wsprintfA (line, "\" %s%s(%ld,%ld)-(%ld,%ld)\n", ::IsWindowVisible (w) ? "visible " : "hidden ",
                       ::IsWindowEnabled (w) ? "" : "disabled ", r.left, r.top, r.right, r.bottom);
            out.second += line;
            // A message box's text says what it is about, also one that some other program put up.
            HWND text = ::GetDlgItem (w, 0xFFFF);
            if (text != nullptr && ::lstrcmpA (cls, "#32770") == 0)
                out.second += "    text: \"" + Text (text) + "\"\n";
            return TRUE;
        }
    }

    std::string DescribeWindows (DWORD pid)
    {
        std::pair<DWORD, std::string> out (pid, "");
        ::EnumWindows (DescribeOne, reinterpret_cast<LPARAM> (&out));
        return out.second.empty () ? "  (no top-level window)\n" : out.second;
    }

    BoxReport ReadDialog (HWND dialog)
    {
        BoxReport r;
        // An invalid handle gives a report with found false and its default fields.
        if (!::IsWindow (dialog))
            return r;
        r.found = true;
        r.window = dialog;
        ::GetWindowThreadProcessId (dialog, &r.processId);
        char cls [64];
        ::GetClassNameA (dialog, cls, sizeof (cls));
        r.className = cls;
        r.caption = Text (dialog);
        HWND text = ::GetDlgItem (dialog, 0xFFFF);
        if (text != nullptr)
            r.text = Text (text);
        r.style = static_cast<LONG> (::GetWindowLongPtrA (dialog, GWL_STYLE));
        r.exStyle = static_cast<LONG> (::GetWindowLongPtrA (dialog, GWL_EXSTYLE));
        r.owner = ::GetWindow (dialog, GW_OWNER);
        if (r.owner != nullptr)
        {
            // Read now: once the box is answered, its owner may be gone.
            char cls [256] = "";
            ::GetClassNameA (r.owner, cls, sizeof (cls));
            r.ownerClass = cls;
        }
        // Preset here; ReadChild overwrites it only for a visible icon static.
        r.icon = "none";
        ::EnumChildWindows (dialog, ReadChild, reinterpret_cast<LPARAM> (&r));
        // The default push button tells; a dialog without one may still name a default id.
        DWORD_PTR def = 0;
        // Asked only when no BS_DEFPUSHBUTTON was seen. SMTO_ABORTIFHUNG and the 2000 ms limit
        // keep a hung box from blocking the test. DC_HASDEFID in the high word marks the low word
        // as a valid id.
        if (r.defaultId == 0 && ::SendMessageTimeoutA (dialog, DM_GETDEFID, 0, 0, SMTO_ABORTIFHUNG, 2000, &def)
            && HIWORD (def) == DC_HASDEFID)
            r.defaultId = LOWORD (def);
        return r;
    }

    bool PressButton (HWND dialog, int id)
    {
        HWND button = ::GetDlgItem (dialog, id);
        // Posting returns without waiting for the box's thread to handle the click. The lParam
        // carries the button's handle, as a real click does, and is null when there is no such id.
        return ::PostMessageA (dialog, WM_COMMAND, MAKEWPARAM (id, BN_CLICKED),
                               reinterpret_cast<LPARAM> (button)) != FALSE;
    }

    bool PressKey (HWND dialog, UINT vk)
    {
        // Keys go to the control that has focus in the box's thread, as typed keys would; the box
        // itself is the fallback.
        DWORD thread = ::GetWindowThreadProcessId (dialog, nullptr);
        GUITHREADINFO info = {};
        info.cbSize = sizeof (info);
        HWND target = dialog;
        if (::GetGUIThreadInfo (thread, &info) && info.hwndFocus != nullptr)
            target = info.hwndFocus;
        // lParam holds a repeat count of 1 and the scan code in bits 16-23. The key-up also sets
        // bits 30 and 31 (0xC0000000). Example: scan 0x1C gives 0x001C0001 down and 0xC01C0001 up.
        UINT scan = ::MapVirtualKeyA (vk, 0);
        ::PostMessageA (target, WM_KEYDOWN, vk, 1 | (scan << 16));
        // Only the key-up post decides the result.
        return ::PostMessageA (target, WM_KEYUP, vk, 1 | (scan << 16) | 0xC0000000) != FALSE;
    }

    bool WaitGone (HWND window, DWORD timeoutMs)
    {
        DWORD start = ::GetTickCount ();
        // A window that is only hidden counts as gone, just like one destroyed.
        while (::IsWindow (window) && ::IsWindowVisible (window))
        {
            if (::GetTickCount () - start >= timeoutMs)
                return false;
            ::Sleep (50);
        }
        return true;
    }

    BoxAnswerer::BoxAnswerer (std::string caption, int answer, DWORD timeoutMs, DWORD pid, std::string className)
    {
        // Caption and class are captured by value, so the thread keeps its own copies after the
        // constructor returns. this is captured, so the thread must be joined before the object
        // dies, which the destructor does.
        _thread = std::thread ([this, caption, answer, timeoutMs, pid, className] {
            HWND box = WaitForWindow (caption.c_str (), timeoutMs, className.c_str (), pid);
            if (box == nullptr)
                return;
            ::Sleep (100); // let the box finish its initialisation
            // Read before answering: once answered, the box and its owner may be gone.
            _report = ReadDialog (box);
            // KeyEnter, KeyEscape and NoAnswer are special codes; any other value is taken as a
            // control id to click.
            if (answer == KeyEnter)
                PressKey (box, VK_RETURN);
            else if (answer == KeyEscape)
                PressKey (box, VK_ESCAPE);
            else if (answer != NoAnswer)
                PressButton (box, answer);
        });
    }

    BoxReport const & BoxAnswerer::Result ()
    {
        // The flag keeps a second call, or the destructor after Result, from joining twice, which
        // std::thread does not allow.
        if (!_joined)
        {
            _thread.join ();
            _joined = true;
        }
        return _report;
    }

    BoxAnswerer::~BoxAnswerer ()
    {
        // Joins the thread, so destruction can wait up to timeoutMs when no box appears.
        Result ();
    }
}
