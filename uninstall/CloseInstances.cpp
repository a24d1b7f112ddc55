#include "uninstall/RemovalSteps.h"

#include "uninstall/InstanceWindow.h"

namespace
{
    char const ProductWindowClass [] = "Quorvance Vantrel";
    char const DispatcherWindowClass [] = "Quorvance Vantrel Mail Dispatcher";
    DWORD const EndTimeoutMs = 10000;
}

void CloseRunningInstances ()
{
    InstanceWindow product (ProductWindowClass);
    product.DestroyAndWait (EndTimeoutMs);
    // Looked up only after the product has had its time to end.
    InstanceWindow dispatcher (DispatcherWindowClass);
    dispatcher.DestroyAndWait (EndTimeoutMs);
}
