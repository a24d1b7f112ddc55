#include "uninstall/InstanceWindow.h"

#include "platform/Handle.h"

namespace
{
    // Enough to wait on the process, asked without inheritance.
    DWORD const WaitAccess = SYNCHRONIZE | STANDARD_RIGHTS_REQUIRED;
}

bool InstanceWindow::Post (UINT message) const noexcept
{
    if (_hwnd == nullptr)
        return false;
    return ::PostMessageA (_hwnd, message, 0, 0) != FALSE;
}

void InstanceWindow::DestroyAndWait (DWORD timeoutMs) noexcept
{
    if (_hwnd == nullptr)
        return;
    DWORD processId = 0;
    ::GetWindowThreadProcessId (_hwnd, &processId);
    // Opened before the message goes out, so that an ending process cannot slip away unseen.
    Win::KernelHandle process;
    if (processId != 0)
        process.Reset (::OpenProcess (WaitAccess, FALSE, processId));
    // WM_DESTROY, not WM_CLOSE: the programs end without asking their user anything.
    Post (WM_DESTROY);
    _hwnd = nullptr;
    if (process)
        ::WaitForSingleObject (process.Get (), timeoutMs);
    ::SetLastError (0);
}
