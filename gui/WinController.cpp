/*
 * Gives each controller operation a base version that declines by answering false, while the two
 * handler getters answer null. WindowProcedure then leaves the message to DefWindowProcA or to its
 * other fallback. The destructor clears the window's pointer back to this controller.
 */
#include "gui/WinController.h"

using Win::Controller;

// The user data is cleared only while it still points at this controller, so a window already
// destroyed or bound to another controller is left alone.
Controller::~Controller ()
{
    // A window that outlives its controller (the entry destroys the controller
    // before it reports an exception) must not reach it any more.
    if (_h != nullptr && ::IsWindow (_h)
        && ::GetWindowLongPtrA (_h, GWLP_USERDATA) == reinterpret_cast<LONG_PTR> (this))
    {
        ::SetWindowLongPtrA (_h, GWLP_USERDATA, 0);
    }
}

// A null handler sends WM_NOTIFY to DefWindowProcA.
Win::NotifyHandler * Controller::GetNotifyHandler (HWND, unsigned) { return nullptr; }
// A null handler makes WindowProcedure call OnKeyDown instead.
Win::KeyboardHandler * Controller::GetKeyboardHandler () { return nullptr; }
// Declining sends WM_CREATE to DefWindowProcA, so creation goes on and the preset success is never
// read.
bool Controller::OnCreate (CREATESTRUCTA const *, bool &) { return false; }
bool Controller::OnDestroy () { return false; }
bool Controller::OnEndSession (bool, bool) { return false; }
bool Controller::OnActivate (bool, bool, HWND) { return false; }
bool Controller::OnDeactivate (bool, HWND) { return false; }
// Declining lets DefWindowProcA choose the activation; the preset MA_ACTIVATE is used only when an
// override answers true.
bool Controller::OnMouseActivate (unsigned, LRESULT &) { return false; }
bool Controller::OnFocus (HWND) { return false; }
bool Controller::OnKillFocus (HWND) { return false; }
bool Controller::OnSize (unsigned, unsigned, unsigned) { return false; }
bool Controller::OnClose () { return false; }
bool Controller::OnPaint () { return false; }
bool Controller::OnShowWindow (bool) { return false; }
bool Controller::OnSettingChange (WPARAM, LPARAM) { return false; }
bool Controller::OnVScroll (unsigned, unsigned) { return false; }
bool Controller::OnHScroll (unsigned, unsigned) { return false; }
bool Controller::OnCommand (unsigned, bool) { return false; }
bool Controller::OnControl (HWND, unsigned, unsigned) { return false; }
bool Controller::OnInitPopup (HMENU, unsigned) { return false; }
bool Controller::OnExitMenuLoop (bool) { return false; }
bool Controller::OnInitSystemPopup (HMENU, unsigned) { return false; }
bool Controller::OnMenuSelectPopup (unsigned, unsigned, HMENU) { return false; }
bool Controller::OnMenuSelectSystem (unsigned, unsigned, HMENU) { return false; }
bool Controller::OnMenuSelect (unsigned, unsigned, HMENU) { return false; }
bool Controller::OnContextMenu (HWND, int, int) { return false; }
bool Controller::OnTimer (UINT_PTR) { return false; }
bool Controller::OnMouseMove (int, int, unsigned) { return false; }
bool Controller::OnWheelMouse (WPARAM) { return false; }
bool Controller::OnLButtonDown (int, int, unsigned) { return false; }
bool Controller::OnLButtonUp (int, int, unsigned) { return false; }
bool Controller::OnLButtonDblClick (int, int, unsigned) { return false; }
bool Controller::OnCaptureChanged (HWND) { return false; }
bool Controller::OnDropFiles (DropHandle &) { return false; }
bool Controller::OnKeyDown (unsigned, LPARAM) { return false; }
bool Controller::OnChar (WPARAM, LPARAM) { return false; }
bool Controller::OnDdeInitiate (HWND, char const *, char const *) { return false; }
bool Controller::OnDrawItem (unsigned, DrawItemContext &) { return false; }
// Declining discards any result set on msg and sends the message to DefWindowProcA.
bool Controller::OnUserMessage (UserMessage &) { return false; }
bool Controller::OnRegisteredMessage (UserMessage &) { return false; }
bool Controller::OnInterprocessPackage (WPARAM, void *, DWORD, LRESULT &) { return false; }
