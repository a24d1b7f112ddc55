#pragma once
// The controller of a window: one virtual operation per window message. The
// shared WindowProcedure decodes the message into typed arguments, calls the
// operation and leaves the message to DefWindowProcA when the operation answers
// false. Every base version declines (the two handler getters give none).
//
// The order of the operations is part of the interface: do not reorder them.
#include <windows.h>

namespace Win
{
    class NotifyHandler;
    class KeyboardHandler;
    class DropHandle;
    class DrawItemContext;
    class UserMessage;

    // The window procedure of every class whose windows are served by a controller.
    // Such windows are created with the controller as creation parameter (WindowMaker).
    LRESULT CALLBACK WindowProcedure (HWND win, UINT msg, WPARAM wParam, LPARAM lParam);

    // The private message that carries a named file mapping (atom in the low word of lParam).
    enum : UINT { MsgInterprocessPackage = WM_USER + 0x4006 };

    class Controller
    {
    public:
        Controller () = default;
        // Unbinds itself from a window that outlives it: later messages get default handling.
        virtual ~Controller ();
        Controller (Controller const &) = delete;
        Controller & operator= (Controller const &) = delete;

        HWND GetWindow () const noexcept { return _h; }
        void SetWindowHandle (HWND win) noexcept { _h = win; }

        // 1, 2
        virtual NotifyHandler * GetNotifyHandler (HWND winFrom, unsigned idFrom);
        virtual KeyboardHandler * GetKeyboardHandler ();
        // 3: success is preset false; answering true with success false fails the creation.
        virtual bool OnCreate (CREATESTRUCTA const * create, bool & success);
        // 4: WM_DESTROY always returns 0, whatever this answers.
        virtual bool OnDestroy ();
        virtual bool OnEndSession (bool ending, bool logOff);
        virtual bool OnActivate (bool clickActivate, bool minimized, HWND other);
        virtual bool OnDeactivate (bool minimized, HWND other);
        // 8: result is preset MA_ACTIVATE.
        virtual bool OnMouseActivate (unsigned hitTest, LRESULT & result);
        virtual bool OnFocus (HWND lostFocus);
        virtual bool OnKillFocus (HWND getsFocus);
        virtual bool OnSize (unsigned width, unsigned height, unsigned kind);
        virtual bool OnClose ();
        virtual bool OnPaint ();
        virtual bool OnShowWindow (bool show);
        virtual bool OnSettingChange (WPARAM wParam, LPARAM lParam);
        virtual bool OnVScroll (unsigned request, unsigned position);
        virtual bool OnHScroll (unsigned request, unsigned position);
        // 18: WM_COMMAND from a menu or an accelerator (lParam 0).
        virtual bool OnCommand (unsigned cmdId, bool fromAccelerator);
        // 19: WM_COMMAND from a control.
        virtual bool OnControl (HWND control, unsigned id, unsigned notifyCode);
        virtual bool OnInitPopup (HMENU menu, unsigned pos);
        virtual bool OnExitMenuLoop (bool isPopup);
        virtual bool OnInitSystemPopup (HMENU menu, unsigned pos);
        // 23..25: flags are the high word of wParam; a closed menu gives 0xF0000000 (slot 25).
        virtual bool OnMenuSelectPopup (unsigned item, unsigned flags, HMENU menu);
        virtual bool OnMenuSelectSystem (unsigned item, unsigned flags, HMENU menu);
        virtual bool OnMenuSelect (unsigned item, unsigned flags, HMENU menu);
        virtual bool OnContextMenu (HWND win, int x, int y);
        virtual bool OnTimer (UINT_PTR id);
        virtual bool OnMouseMove (int x, int y, unsigned keys);
        virtual bool OnWheelMouse (WPARAM wParam);
        virtual bool OnLButtonDown (int x, int y, unsigned keys);
        virtual bool OnLButtonUp (int x, int y, unsigned keys);
        virtual bool OnLButtonDblClick (int x, int y, unsigned keys);
        virtual bool OnCaptureChanged (HWND newCapture);
        // 34: the drop is finished after the call in every case.
        virtual bool OnDropFiles (DropHandle & drop);
        // 35: only when GetKeyboardHandler gives none.
        virtual bool OnKeyDown (unsigned vKey, LPARAM keyData);
        virtual bool OnChar (WPARAM wParam, LPARAM lParam);
        virtual bool OnDdeInitiate (HWND client, char const * app, char const * topic);
        // 38: owner-drawn controls only; menu items get default handling.
        virtual bool OnDrawItem (unsigned itemId, DrawItemContext & draw);
        // 39: WM_USER..0x7FFF except MsgInterprocessPackage; the result goes back to the sender.
        virtual bool OnUserMessage (UserMessage & msg);
        // 40: 0xC000..0xFFFF.
        virtual bool OnRegisteredMessage (UserMessage & msg);
        // 41: view is null when the mapping could not be mapped; errCode is the
        // last error when it could not be opened. result is preset 0.
        virtual bool OnInterprocessPackage (WPARAM wParam, void * view, DWORD errCode, LRESULT & result);

    protected:
        HWND _h = nullptr;
    };
}
