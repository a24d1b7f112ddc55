#pragma once
// The main window of another running program, found by its class name.
#include <windows.h>

class InstanceWindow
{
public:
    // Null when no window of that class exists.
    explicit InstanceWindow (char const * className) noexcept
        : _hwnd (::FindWindowA (className, nullptr))
    {}

    bool Exists () const noexcept { return _hwnd != nullptr; }
    // False when there is no window or the post fails.
    bool Post (UINT message) const noexcept;
    // Tells the window's program to end and waits at most timeoutMs for its process.
    // Used once: afterwards the object holds no window.
    void DestroyAndWait (DWORD timeoutMs) noexcept;

private:
    HWND _hwnd;
};
