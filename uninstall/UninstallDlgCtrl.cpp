#include "uninstall/UninstallDlgCtrl.h"

#include "resources/resource.h"
#include "gui/CenterOnDesktop.h"

void UninstallDlgCtrl::OnInitDialog ()
{
    _yes = ::GetDlgItem (_h, IDC_YES);
    _no = ::GetDlgItem (_h, IDC_NO);
    Win::CenterOnDesktop (_h);
}

bool UninstallDlgCtrl::OnDlgControl (unsigned ctrlId, unsigned)
{
    switch (ctrlId)
    {
    case IDC_YES:
        OnOK ();
        return true;
    case IDC_NO:
        OnCancel ();
        return true;
    }
    // IDCANCEL (Escape, close request) included: the dialog stays.
    return false;
}
