/*
 * Each RecordingController override formats its arguments into one string through Rec, appends it
 * to calls and then runs onCall, which tests set to throw or post messages when a chosen call
 * arrives. Handlers return answer, and the other public fields let a test change creation success,
 * a user message's result, or the notify and keyboard handlers given to the framework. TestClass
 * registers the test window class on first use, and Window calls it before each creation, so
 * windows can be made in any test order. Tests match records by prefix, such as "UserMessage 401"
 * for WM_USER + 1.
 */
#pragma once
// A real window of a test class, served by the framework's window procedure,
// whose controller writes down every call with its decoded arguments.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "FrameworkTestIds.h"
#include "resources/resource.h"
#include "gui/DrawItemContext.h"
#include "gui/DropHandle.h"
#include "gui/KeyboardHandler.h"
#include "gui/NotifyHandler.h"
#include "gui/UserMessage.h"
#include "gui/WinController.h"
#include "gui/WindowClassMaker.h"
#include "gui/WindowMaker.h"

namespace Probe
{
    // Lowercase hex with no prefix, so WM_USER + 1 (0x401) prints as "401".
    inline std::string Hex (std::uintptr_t v)
    {
        std::ostringstream out;
        out << std::hex << v;
        return out.str ();
    }
    inline std::string Hex (HANDLE h) { return Hex (reinterpret_cast<std::uintptr_t> (h)); }

    // Writes "Name arg arg ..." for each call; answers 'answer'.
    class RecordingController : public Win::Controller
    {
    public:
        std::vector<std::string> calls;
        bool answer = true;
        bool createSuccess = true;
        // Also the value written as the result of every interprocess package, zero included.
        LRESULT userResult = 0;          // set into the record when non-zero
        Win::NotifyHandler * notify = nullptr;
        Win::KeyboardHandler * keys = nullptr;
        std::function<void (std::string const &)> onCall;  // may throw

        // Empty string when nothing has been recorded yet.
        std::string Last () const { return calls.empty () ? std::string () : calls.back (); }

        // Records the sender and id, then hands back notify, which is nullptr unless a test sets
        // it.
        Win::NotifyHandler * GetNotifyHandler (HWND from, unsigned id) override
        {
            Add ("GetNotifyHandler " + Hex (from) + " " + std::to_string (id));
            return notify;
        }
        Win::KeyboardHandler * GetKeyboardHandler () override { return keys; }
        // Records the incoming success flag before overwriting it with createSuccess, so a test
        // can make creation fail; a null window name is recorded as empty.
        bool OnCreate (CREATESTRUCTA const * create, bool & success) override
        {
            Add (std::string ("Create ") + (success ? "1 " : "0 ") + (create->lpszName ? create->lpszName : ""));
            success = createSuccess;
            return answer;
        }
        bool OnDestroy () override { Add ("Destroy"); return answer; }
        bool OnEndSession (bool ending, bool logOff) override { return Rec ("EndSession", ending, logOff); }
        bool OnActivate (bool click, bool minimized, HWND other) override
        {
            return Rec ("Activate", click, minimized, Hex (other));
        }
        bool OnDeactivate (bool minimized, HWND other) override { return Rec ("Deactivate", minimized, Hex (other)); }
        bool OnMouseActivate (unsigned hitTest, LRESULT & result) override
        {
            return Rec ("MouseActivate", hitTest, result);
        }
        bool OnFocus (HWND lost) override { return Rec ("Focus", Hex (lost)); }
        bool OnKillFocus (HWND gets) override { return Rec ("KillFocus", Hex (gets)); }
        bool OnSize (unsigned w, unsigned h, unsigned kind) override { return Rec ("Size", w, h, kind); }
        bool OnClose () override { Add ("Close"); return answer; }
        bool OnPaint () override { return answer; }   // not recorded: the system repaints at will
        bool OnShowWindow (bool show) override { return Rec ("ShowWindow", show); }
        bool OnSettingChange (WPARAM w, LPARAM l) override { return Rec ("SettingChange", w, l); }
        bool OnVScroll (unsigned req, unsigned pos) override { return Rec ("VScroll", req, pos); }
        bool OnHScroll (unsigned req, unsigned pos) override { return Rec ("HScroll", req, pos); }
        bool OnCommand (unsigned id, bool accel) override { return Rec ("Command", id, accel); }
        bool OnControl (HWND ctl, unsigned id, unsigned code) override { return Rec ("Control", Hex (ctl), id, code); }
        bool OnInitPopup (HMENU menu, unsigned pos) override { return Rec ("InitPopup", Hex (menu), pos); }
        bool OnExitMenuLoop (bool popup) override { return Rec ("ExitMenuLoop", popup); }
        bool OnInitSystemPopup (HMENU menu, unsigned pos) override { return Rec ("InitSystemPopup", Hex (menu), pos); }
        bool OnMenuSelectPopup (unsigned item, unsigned flags, HMENU menu) override
        {
            return Rec ("MenuSelectPopup", item, Hex (flags), Hex (menu));
        }
        bool OnMenuSelectSystem (unsigned item, unsigned flags, HMENU menu) override
        {
            return Rec ("MenuSelectSystem", item, Hex (flags), Hex (menu));
        }
        bool OnMenuSelect (unsigned item, unsigned flags, HMENU menu) override
        {
            return Rec ("MenuSelect", item, Hex (flags), Hex (menu));
        }
        bool OnContextMenu (HWND win, int x, int y) override { return Rec ("ContextMenu", Hex (win), x, y); }
        bool OnTimer (UINT_PTR id) override { return Rec ("Timer", id); }
        bool OnMouseMove (int x, int y, unsigned keys) override { return Rec ("MouseMove", x, y, keys); }
        bool OnWheelMouse (WPARAM w) override { return Rec ("WheelMouse", Hex (w)); }
        bool OnLButtonDown (int x, int y, unsigned keys) override { return Rec ("LButtonDown", x, y, keys); }
        bool OnLButtonUp (int x, int y, unsigned keys) override { return Rec ("LButtonUp", x, y, keys); }
        bool OnLButtonDblClick (int x, int y, unsigned keys) override { return Rec ("LButtonDblClick", x, y, keys); }
        bool OnCaptureChanged (HWND win) override { return Rec ("CaptureChanged", Hex (win)); }
        // Lists each dropped file after a space, in the order the drop reports them.
        bool OnDropFiles (Win::DropHandle & drop) override
        {
            std::string files;
            for (unsigned i = 0; i < drop.GetCount (); ++i)
                files += " " + drop.GetFile (i);
            Add ("DropFiles" + files);
            return answer;
        }
        bool OnKeyDown (unsigned vKey, LPARAM data) override { return Rec ("KeyDown", Hex (vKey), Hex (data)); }
        bool OnChar (WPARAM w, LPARAM l) override { return Rec ("Char", Hex (w), l); }
        bool OnDdeInitiate (HWND client, char const * app, char const * topic) override
        {
            return Rec ("DdeInitiate", Hex (client), app, topic);
        }
        bool OnDrawItem (unsigned itemId, Win::DrawItemContext & draw) override
        {
            return Rec ("DrawItem", itemId, Hex (draw.GetDc ()));
        }
        // The result is set before recording, so it stands even if onCall throws.
        bool OnUserMessage (Win::UserMessage & msg) override
        {
            if (userResult != 0)
                msg.SetResult (userResult);
            return Rec ("UserMessage", Hex (msg.GetMsg ()), msg.GetWParam (), msg.GetLParam ());
        }
        bool OnRegisteredMessage (Win::UserMessage & msg) override
        {
            if (userResult != 0)
                msg.SetResult (userResult);
            return Rec ("RegisteredMessage", msg.GetWParam (), msg.GetLParam ());
        }
        // The view is recorded as text when present and as "(none)" otherwise.
        bool OnInterprocessPackage (WPARAM w, void * view, DWORD err, LRESULT & result) override
        {
            result = userResult;
            return Rec ("InterprocessPackage", w, view != nullptr ? static_cast<char const *> (view) : "(none)", err);
        }

    private:
        // Pushes before calling onCall, so a call whose hook throws is still in calls.
        void Add (std::string const & call)
        {
            calls.push_back (call);
            if (onCall)
                onCall (call);
        }
        // A fold expression writes each argument after a space; bools print as 1 or 0, so Rec
        // ("Size", 300, 120, 0) gives "Size 300 120 0".
        template <class... Args>
        bool Rec (char const * name, Args const &... args)
        {
            std::ostringstream out;
            out << name;
            ((out << ' ' << args), ...);
            Add (out.str ());
            return answer;
        }
    };

    // The executable's own module, which holds the test resources.
    inline HINSTANCE Instance () { return ::GetModuleHandleA (nullptr); }

    // The test class, registered once for the program.
    inline Win::WindowClassMaker & TestClass ()
    {
        // Function-local statics: the maker is built and Register runs once, on the first call,
        // through the comma expression; the void cast only marks the flag as used.
        static Win::WindowClassMaker maker (IDS_TEST_CLASS, Instance (), IDI_UNINSTALL, Win::WindowProcedure);
        static bool registered = (maker.Register (), true);
        (void) registered;
        return maker;
    }

    // A hidden pop-up of the test class bound to 'ctrl'; destroyed with the holder.
    class Window
    {
    public:
        // The test class is registered first; WS_POPUP without WS_VISIBLE keeps the window hidden.
        // If Create throws, no holder exists and the destructor does not run.
        explicit Window (Win::Controller & ctrl, char const * title = "Framework probe")
        {
            TestClass ();
            Win::WindowMaker maker (IDS_TEST_CLASS, Instance ());
            maker.SetStyle (WS_POPUP);
            _win = maker.Create (ctrl, title);
        }
        ~Window ()
        {
            // IsWindow guards against a window that a test or a handler has already destroyed.
            if (::IsWindow (_win))
                ::DestroyWindow (_win);
        }
        // Copying is deleted so that one holder alone destroys the window.
        Window (Window const &) = delete;
        Window & operator= (Window const &) = delete;
        HWND Get () const { return _win; }

    private:
        HWND _win = nullptr;
    };
}
