#pragma once
// The parameters of CreateWindowExA apart from the title and the controller.
#include <windows.h>

#include "gui/ResourceString.h"

namespace Win
{
    class Controller;

    class WindowMaker
    {
    public:
        WindowMaker (UINT classNameId, HINSTANCE inst);

        // Creates the window with the controller as its creation parameter; the
        // controller is bound to it before any other message arrives. Throws
        // "Internal error: Window Creation Failed." when the window is not made,
        // and passes on an exception that a creation handler let escape.
        HWND Create (Controller & ctrl, char const * title);

        void SetStyle (DWORD style) noexcept { _style = style; }
        void AddStyle (DWORD style) noexcept { _style |= style; }
        void SetExStyle (DWORD exStyle) noexcept { _exStyle = exStyle; }
        void SetPosition (int x, int y) noexcept { _x = x; _y = y; }
        void SetSize (int width, int height) noexcept { _width = width; _height = height; }
        void SetParent (HWND parent) noexcept { _parent = parent; }
        void SetMenu (HMENU menu) noexcept { _menu = menu; }

        DWORD GetStyle () const noexcept { return _style; }
        DWORD GetExStyle () const noexcept { return _exStyle; }
        char const * GetClassName () const noexcept { return _className.c_str (); }

    protected:
        ResourceString _className;
        DWORD _exStyle = 0;
        DWORD _style = 0;
        int _x = CW_USEDEFAULT;
        int _y = 0;
        int _width = CW_USEDEFAULT;
        int _height = 0;
        HWND _parent = nullptr;
        HMENU _menu = nullptr;
        HINSTANCE _inst;
    };

    // A visible pop-up.
    class TopWindowMaker : public WindowMaker
    {
    public:
        TopWindowMaker (UINT classNameId, HINSTANCE inst) : WindowMaker (classNameId, inst)
        {
            _style = WS_POPUP | WS_VISIBLE;
        }
    };
}
