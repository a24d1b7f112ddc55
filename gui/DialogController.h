#pragma once
// The controller of a dialog, served by the shared DialogProcedure.
#include <windows.h>

namespace Win { class NotifyHandler; }

namespace Dialog
{
    // The dialog procedure for controller dialogs: pass the controller as the
    // creation parameter of DialogBoxParamA (or use RunModal below).
    INT_PTR CALLBACK DialogProcedure (HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

    class Controller
    {
    public:
        Controller () = default;
        virtual ~Controller ();
        Controller (Controller const &) = delete;
        Controller & operator= (Controller const &) = delete;

        HWND GetWindow () const noexcept { return _h; }
        void SetWindowHandle (HWND dlg) noexcept { _h = dlg; }

        // The order of the operations is part of the interface: do not reorder them.
        virtual Win::NotifyHandler * GetNotifyHandler (HWND winFrom, unsigned idFrom);
        virtual void OnInitDialog ();
        virtual bool OnDlgControl (unsigned ctrlId, unsigned notifyCode);
        virtual bool OnTimer (HWND dlg);
        // Not routed by the dialog procedure; for dialogs that forward WM_HELP themselves.
        virtual bool OnHelp (HELPINFO const * help);
        virtual void OnOK () = 0;
        virtual void OnCancel () = 0;

    protected:
        HWND _h = nullptr;
    };

    // Ends the dialog with 1 on OK and 0 on Cancel.
    class ModalController : public Controller
    {
    public:
        void OnOK () override;
        void OnCancel () override;
    };

    // DialogBoxParamA with the owner's instance, the template, the owner and the
    // controller. Returns what the controller passed to EndDialog, or -1 when the
    // dialog could not be created. An exception that a controller operation let
    // escape inside the dialog (other than a Win::Exception, which the dialog
    // shows itself) comes out of here once the dialog has ended.
    INT_PTR RunModal (HWND owner, UINT templateId, Controller & ctrl);
}
