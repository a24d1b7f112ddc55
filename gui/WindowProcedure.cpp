// The one window procedure of controller windows: finds the window's
// controller, decodes the message into the arguments of its operation and
// leaves the message to DefWindowProcA when the operation declines.
#include <windows.h>
#include <windowsx.h>
#include <dde.h>

#include "gui/DrawItemContext.h"
#include "gui/DropHandle.h"
#include "gui/ExceptionCarrier.h"
#include "gui/GlobalAtom.h"
#include "gui/KeyboardHandler.h"
#include "gui/NotifyHandler.h"
#include "gui/SharedMemory.h"
#include "gui/UserMessage.h"
#include "gui/WinController.h"

namespace
{
    enum : unsigned { ClosedMenuFlags = 0xF0000000 };

    // Calls the controller. Returns true with the procedure's result in 'result'
    // when the operation handled the message; false leaves it to the default.
    bool Dispatch (Win::Controller & ctrl, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT & result)
    {
        result = 0;
        switch (msg)
        {
        case WM_CREATE:
        {
            bool success = false;
            if (!ctrl.OnCreate (reinterpret_cast<CREATESTRUCTA const *> (lParam), success))
                return false;
            // -1 makes the system fail the window's creation.
            result = success ? 0 : -1;
            return true;
        }
        case WM_ENDSESSION:
            return ctrl.OnEndSession (wParam != 0, static_cast<DWORD> (lParam) == ENDSESSION_LOGOFF);
        case WM_ACTIVATE:
            if (LOWORD (wParam) != WA_INACTIVE)
                return ctrl.OnActivate (LOWORD (wParam) == WA_CLICKACTIVE, HIWORD (wParam) != 0,
                                        reinterpret_cast<HWND> (lParam));
            return ctrl.OnDeactivate (HIWORD (wParam) != 0, reinterpret_cast<HWND> (lParam));
        case WM_MOUSEACTIVATE:
            result = MA_ACTIVATE;
            return ctrl.OnMouseActivate (LOWORD (lParam), result);
        case WM_SETFOCUS:
            return ctrl.OnFocus (reinterpret_cast<HWND> (wParam));
        case WM_KILLFOCUS:
            return ctrl.OnKillFocus (reinterpret_cast<HWND> (wParam));
        case WM_SIZE:
            return ctrl.OnSize (LOWORD (lParam), HIWORD (lParam), static_cast<unsigned> (wParam));
        case WM_CLOSE:
            return ctrl.OnClose ();
        case WM_PAINT:
            return ctrl.OnPaint ();
        case WM_SHOWWINDOW:
            return ctrl.OnShowWindow (wParam != 0);
        case WM_SETTINGCHANGE:
            return ctrl.OnSettingChange (wParam, lParam);
        case WM_VSCROLL:
            return ctrl.OnVScroll (LOWORD (wParam), HIWORD (wParam));
        case WM_HSCROLL:
            return ctrl.OnHScroll (LOWORD (wParam), HIWORD (wParam));
        case WM_COMMAND:
            if (lParam == 0)
                return ctrl.OnCommand (LOWORD (wParam), HIWORD (wParam) == 1);
            return ctrl.OnControl (reinterpret_cast<HWND> (lParam), LOWORD (wParam), HIWORD (wParam));
        case WM_INITMENUPOPUP:
            if (HIWORD (lParam) == 0)
                return ctrl.OnInitPopup (reinterpret_cast<HMENU> (wParam), LOWORD (lParam));
            return ctrl.OnInitSystemPopup (reinterpret_cast<HMENU> (wParam), LOWORD (lParam));
        case WM_EXITMENULOOP:
            return ctrl.OnExitMenuLoop (wParam != 0);
        case WM_MENUSELECT:
        {
            unsigned item = LOWORD (wParam);
            unsigned flags = HIWORD (wParam);
            HMENU menu = reinterpret_cast<HMENU> (lParam);
            // 0xFFFF with no menu: the menu was closed. Such flags must not pass
            // for MF_POPUP | MF_SYSMENU.
            if (flags == 0xFFFF && lParam == 0)
                flags = ClosedMenuFlags;
            if (flags & MF_POPUP)
                return ctrl.OnMenuSelectPopup (item, flags, menu);
            if (flags & MF_SYSMENU)
                return ctrl.OnMenuSelectSystem (item, flags, menu);
            return ctrl.OnMenuSelect (item, flags, menu);
        }
        case WM_CONTEXTMENU:
            return ctrl.OnContextMenu (reinterpret_cast<HWND> (wParam), GET_X_LPARAM (lParam), GET_Y_LPARAM (lParam));
        case WM_TIMER:
            return ctrl.OnTimer (wParam);
        case WM_MOUSEMOVE:
            return ctrl.OnMouseMove (GET_X_LPARAM (lParam), GET_Y_LPARAM (lParam), static_cast<unsigned> (wParam));
        case WM_MOUSEWHEEL:
            return ctrl.OnWheelMouse (wParam);
        case WM_LBUTTONDOWN:
            return ctrl.OnLButtonDown (GET_X_LPARAM (lParam), GET_Y_LPARAM (lParam), static_cast<unsigned> (wParam));
        case WM_LBUTTONUP:
            return ctrl.OnLButtonUp (GET_X_LPARAM (lParam), GET_Y_LPARAM (lParam), static_cast<unsigned> (wParam));
        case WM_LBUTTONDBLCLK:
            return ctrl.OnLButtonDblClick (GET_X_LPARAM (lParam), GET_Y_LPARAM (lParam),
                                           static_cast<unsigned> (wParam));
        case WM_CAPTURECHANGED:
            return ctrl.OnCaptureChanged (reinterpret_cast<HWND> (lParam));
        case WM_DROPFILES:
        {
            // Finished when 'drop' goes, handled or not.
            Win::DropHandle drop (reinterpret_cast<HDROP> (wParam));
            return ctrl.OnDropFiles (drop);
        }
        case WM_KEYDOWN:
        {
            Win::KeyboardHandler * keys = ctrl.GetKeyboardHandler ();
            if (keys != nullptr)
                return keys->Dispatch (static_cast<unsigned> (wParam));
            return ctrl.OnKeyDown (static_cast<unsigned> (wParam), lParam);
        }
        case WM_CHAR:
            return ctrl.OnChar (wParam, lParam);
        case WM_DDE_INITIATE:
        {
            // The sender owns these atoms.
            Win::GlobalAtom app (LOWORD (lParam));
            Win::GlobalAtom topic (HIWORD (lParam));
            return ctrl.OnDdeInitiate (reinterpret_cast<HWND> (wParam), app.GetName ().c_str (),
                                       topic.GetName ().c_str ());
        }
        case WM_DRAWITEM:
        {
            if (wParam == 0)
                return false;   // a menu item
            DRAWITEMSTRUCT & item = *reinterpret_cast<DRAWITEMSTRUCT *> (lParam);
            Win::DrawItemContext draw (item);
            if (!ctrl.OnDrawItem (item.itemID, draw))
                return false;
            result = TRUE;
            return true;
        }
        case WM_NOTIFY:
        {
            NMHDR * hdr = reinterpret_cast<NMHDR *> (lParam);
            Win::NotifyHandler * handler = ctrl.GetNotifyHandler (hdr->hwndFrom, static_cast<unsigned> (hdr->idFrom));
            if (handler == nullptr)
                return false;
            return handler->OnNotify (hdr, result);
        }
        }

        if (msg == Win::MsgInterprocessPackage)
        {
            // The low word of lParam is the sender's atom naming a file mapping.
            Win::GlobalAtom atom (LOWORD (lParam));
            Win::SharedMemory memory;
            memory.Open (atom.GetName (), true);
            DWORD err = 0;
            if (memory.IsOpen ())
                memory.Map (true);
            else
                err = ::GetLastError ();
            return ctrl.OnInterprocessPackage (wParam, memory.GetView (), err, result);
        }
        if (msg >= WM_USER && msg <= 0x7FFF)
        {
            Win::UserMessage um (msg, wParam, lParam);
            if (!ctrl.OnUserMessage (um))
                return false;
            result = um.GetResult ();
            return true;
        }
        if (msg >= 0xC000 && msg <= 0xFFFF)
        {
            Win::UserMessage um (msg, wParam, lParam);
            if (!ctrl.OnRegisteredMessage (um))
                return false;
            result = um.GetResult ();
            return true;
        }
        return false;
    }
}

LRESULT CALLBACK Win::WindowProcedure (HWND win, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE)
    {
        // Bind the controller given as creation parameter to its window.
        CREATESTRUCTA const * create = reinterpret_cast<CREATESTRUCTA const *> (lParam);
        Controller * ctrl = static_cast<Controller *> (create->lpCreateParams);
        if (ctrl != nullptr)
        {
            ctrl->SetWindowHandle (win);
            ::SetWindowLongPtrA (win, GWLP_USERDATA, reinterpret_cast<LONG_PTR> (ctrl));
        }
        return ::DefWindowProcA (win, msg, wParam, lParam);
    }

    Controller * ctrl = reinterpret_cast<Controller *> (::GetWindowLongPtrA (win, GWLP_USERDATA));
    // Not bound yet, or the loop is ending for an exception: no controller code runs.
    if (ctrl == nullptr || IsExceptionHeld ())
        return ::DefWindowProcA (win, msg, wParam, lParam);

    // An exception must not unwind through the system's code that called us (on
    // x64 Windows it would be swallowed or end the process). It is held and the
    // message loop ends; MessageLoop::Run (or WindowMaker::Create during the
    // window's creation) throws it again to its caller.
    try
    {
        if (msg == WM_DESTROY)
        {
            ctrl->OnDestroy ();
            return 0;
        }
        LRESULT result = 0;
        bool handled = Dispatch (*ctrl, msg, wParam, lParam, result);
        // An exception may also be held by a dialog that this operation ran.
        if (IsExceptionHeld ())
            RequestLoopEnd ();
        if (handled)
            return result;
    }
    catch (...)
    {
        ::SetLastError (0);
        HoldException (std::current_exception ());
        RequestLoopEnd ();
        return msg == WM_CREATE ? -1 : 0;
    }
    return ::DefWindowProcA (win, msg, wParam, lParam);
}
