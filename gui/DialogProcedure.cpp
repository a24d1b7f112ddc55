// The one dialog procedure of controller dialogs.
#include <windows.h>

#include "gui/DialogController.h"
#include "errors/Exception.h"
#include "gui/ExceptionCarrier.h"
#include "errors/MessageOutput.h"
#include "gui/NotifyHandler.h"

namespace
{
    INT_PTR Dispatch (HWND dlg, Dialog::Controller * ctrl, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        switch (msg)
        {
        case WM_INITDIALOG:
            if (ctrl != nullptr)
            {
                ctrl->SetWindowHandle (dlg);
                ctrl->OnInitDialog ();
            }
            return TRUE;
        case WM_COMMAND:
            return ctrl != nullptr && ctrl->OnDlgControl (LOWORD (wParam), HIWORD (wParam)) ? TRUE : FALSE;
        case WM_TIMER:
            return ctrl != nullptr && ctrl->OnTimer (dlg) ? TRUE : FALSE;
        case WM_NOTIFY:
        {
            if (ctrl == nullptr)
                return FALSE;
            NMHDR * hdr = reinterpret_cast<NMHDR *> (lParam);
            Win::NotifyHandler * handler = ctrl->GetNotifyHandler (hdr->hwndFrom, static_cast<unsigned> (hdr->idFrom));
            if (handler == nullptr)
                return FALSE;
            LRESULT result = 0;
            if (!handler->OnNotify (hdr, result))
                return FALSE;
            // A dialog procedure answers through the dialog's message result.
            ::SetWindowLongPtrA (dlg, DWLP_MSGRESULT, result);
            return TRUE;
        }
        }
        return FALSE;
    }
}

INT_PTR CALLBACK Dialog::DialogProcedure (HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Controller * ctrl = nullptr;
    if (msg == WM_INITDIALOG)
    {
        ctrl = reinterpret_cast<Controller *> (lParam);
        ::SetWindowLongPtrA (dlg, GWLP_USERDATA, lParam);
    }
    else
    {
        ctrl = reinterpret_cast<Controller *> (::GetWindowLongPtrA (dlg, GWLP_USERDATA));
    }

    try
    {
        return Dispatch (dlg, ctrl, msg, wParam, lParam);
    }
    catch (Win::Exception const & e)
    {
        // Errors inside a dialog are told here and close the dialog.
        ReportException (e, dlg, "Application", "Internal problem", MB_ICONEXCLAMATION);
        try
        {
            if (ctrl != nullptr)
                ctrl->OnCancel ();
            else
                ::EndDialog (dlg, 0);
        }
        catch (...)
        {
            ::SetLastError (0);
            Win::HoldException (std::current_exception ());
            ::EndDialog (dlg, -1);
        }
    }
    catch (...)
    {
        // Not ours to show: it must not unwind through the dialog manager, so it
        // is held, the dialog ends (-1) and Dialog::RunModal, or else the message
        // loop, throws it again.
        ::SetLastError (0);
        Win::HoldException (std::current_exception ());
        ::EndDialog (dlg, -1);
    }
    return FALSE;
}
