// Plays the product or its mail dispatcher: a top-level window of the program's class.
//   FakeProduct.exe --class product|dispatcher [--ignore-destroy] [--exit-delay ms] [--ready EVENT]
// On WM_DESTROY it ends (after the delay) unless told to ignore the message.
// --ready names an event that is set once the window exists. It never runs
// longer than two minutes, so a forgotten copy does not linger.
#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace
{
    bool g_ignoreDestroy = false;
    DWORD g_exitDelay = 0;
    UINT_PTR const LifetimeTimer = 1;
    UINT const LifetimeMs = 120000;

    LRESULT CALLBACK WindowProc (HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        switch (msg)
        {
        case WM_DESTROY:
            if (!g_ignoreDestroy)
            {
                if (g_exitDelay != 0)
                    ::Sleep (g_exitDelay);
                ::PostQuitMessage (0);
            }
            return 0;
        case WM_TIMER:
            ::PostQuitMessage (3);
            return 0;
        }
        return ::DefWindowProcA (hwnd, msg, wParam, lParam);
    }
}

int WINAPI WinMain (HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    char const * className = nullptr;
    char const * readyEvent = nullptr;
    for (int i = 1; i < __argc; ++i)
    {
        char const * arg = __argv [i];
        bool hasNext = i + 1 < __argc;
        if (std::strcmp (arg, "--class") == 0 && hasNext)
        {
            char const * which = __argv [++i];
            if (std::strcmp (which, "product") == 0)
                className = "Quorvance Vantrel";
            else if (std::strcmp (which, "dispatcher") == 0)
                className = "Quorvance Vantrel Mail Dispatcher";
        }
        else if (std::strcmp (arg, "--ignore-destroy") == 0)
            g_ignoreDestroy = true;
        else if (std::strcmp (arg, "--exit-delay") == 0 && hasNext)
            g_exitDelay = static_cast<DWORD> (std::strtoul (__argv [++i], nullptr, 10));
        else if (std::strcmp (arg, "--ready") == 0 && hasNext)
            readyEvent = __argv [++i];
    }
    if (className == nullptr)
        return 2;

    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof (wc);
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = className;
    if (::RegisterClassExA (&wc) == 0)
        return 4;
    HWND hwnd = ::CreateWindowExA (0, className, className, WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                   nullptr, nullptr, instance, nullptr);
    if (hwnd == nullptr)
        return 5;
    ::SetTimer (hwnd, LifetimeTimer, LifetimeMs, nullptr);

    if (readyEvent != nullptr)
    {
        HANDLE ready = ::OpenEventA (EVENT_MODIFY_STATE, FALSE, readyEvent);
        if (ready != nullptr)
        {
            ::SetEvent (ready);
            ::CloseHandle (ready);
        }
    }

    MSG msg;
    while (::GetMessageA (&msg, nullptr, 0, 0) > 0)
    {
        ::TranslateMessage (&msg);
        ::DispatchMessageA (&msg);
    }
    return static_cast<int> (msg.wParam);
}
