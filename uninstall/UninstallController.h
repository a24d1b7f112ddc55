#pragma once
// The controller of the main window: starts the uninstall as soon as the window
// exists and closes the window when it is over.
#include <windows.h>

#include "gui/WinController.h"

// Posted by the main window to itself from its creation handler.
enum : UINT { UM_UNINSTALL = WM_USER + 1 };

class UninstallController : public Win::Controller
{
public:
    bool OnCreate (CREATESTRUCTA const * create, bool & success) override;
    bool OnDestroy () override;
    bool OnUserMessage (Win::UserMessage & msg) override;

    // The whole uninstall, inside the dispatch of UM_UNINSTALL. A failure that
    // ends it is shown (quiet ones aside: their box was shown already); only a
    // COM start-up failure leaves (to the entry's catch clauses).
    void RunUninstall ();
};
