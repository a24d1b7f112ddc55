#pragma once
// The controller of the confirmation dialog: "Yes, Remove Vantrel" ends it with 1,
// "No, Wait!" with 0. Escape and a close request are not answered: the user has
// to choose one of the two buttons.
#include <windows.h>

#include "gui/DialogController.h"
#include "gui/PictureFrame.h"

class UninstallDlgCtrl : public Dialog::ModalController
{
public:
    void OnInitDialog () override;
    bool OnDlgControl (unsigned ctrlId, unsigned notifyCode) override;

private:
    HWND _yes = nullptr;
    HWND _no = nullptr;
    Win::PictureFrame _picture;     // the product picture, fitted to its frame at any DPI
};
