/*
 * Gives dialog controllers their default operations and runs a modal dialog whose procedure finds
 * its controller through the window's user data.
 */
#include "gui/DialogController.h"

#include "gui/ExceptionCarrier.h"

using Dialog::Controller;

Controller::~Controller ()
{
    // Clears the user data only while it still points at this controller. The dialog procedure
    // then no longer reaches a destroyed controller, and a link to another controller is left
    // alone.
    if (_h != nullptr && ::IsWindow (_h)
        && ::GetWindowLongPtrA (_h, GWLP_USERDATA) == reinterpret_cast<LONG_PTR> (this))
    {
        ::SetWindowLongPtrA (_h, GWLP_USERDATA, 0);
    }
}

Win::NotifyHandler * Controller::GetNotifyHandler (HWND, unsigned) { return nullptr; }
void Controller::OnInitDialog () {}
bool Controller::OnDlgControl (unsigned, unsigned) { return false; }
bool Controller::OnTimer (HWND) { return false; }
bool Controller::OnHelp (HELPINFO const *) { return false; }

void Dialog::ModalController::OnOK ()
{
    ::EndDialog (_h, 1);
}

void Dialog::ModalController::OnCancel ()
{
    ::EndDialog (_h, 0);
}

INT_PTR Dialog::RunModal (HWND owner, UINT templateId, Controller & ctrl)
{
    // Without an owner, the executable's own module supplies the template.
    HINSTANCE inst = owner != nullptr
        ? reinterpret_cast<HINSTANCE> (::GetWindowLongPtrA (owner, GWLP_HINSTANCE))
        : ::GetModuleHandleA (nullptr);
    INT_PTR result = ::DialogBoxParamA (inst, MAKEINTRESOURCEA (templateId), owner, DialogProcedure,
                                        reinterpret_cast<LPARAM> (&ctrl));
    Win::RethrowHeldException ();
    return result;
}
