#include "uninstall/UninstallDlgCtrl.h"

#include "resources/resource.h"
#include "gui/CenterOnDesktop.h"

void UninstallDlgCtrl::OnInitDialog ()
{
    _yes = ::GetDlgItem (_h, IDC_YES);
    _no = ::GetDlgItem (_h, IDC_NO);
    // The picture's frame in the template: 7, 7, 64 x 64 dialog units.
    RECT const frame = { 7, 7, 7 + 64, 7 + 64 };
    if (_picture.Attach (_h, frame))
    {
        HINSTANCE inst = reinterpret_cast<HINSTANCE> (::GetWindowLongPtrA (_h, GWLP_HINSTANCE));
        // Drawn down from the large picture; the template's own
        // (256 colours) stays when that cannot be done.
        _picture.Show (inst, IDB_PRODUCT_LARGE);
    }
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
