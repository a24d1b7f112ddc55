#include "gui/WindowMaker.h"

#include "errors/Exception.h"
#include "gui/ExceptionCarrier.h"
#include "gui/WinController.h"

using Win::WindowMaker;

WindowMaker::WindowMaker (UINT classNameId, HINSTANCE inst)
    : _className (inst, classNameId), _inst (inst)
{}

HWND WindowMaker::Create (Controller & ctrl, char const * title)
{
    HWND win = nullptr;
    {
        // The creation handlers run inside CreateWindowExA; what they let escape
        // is held by the window procedure and thrown again right here.
        RethrowScope scope;
        win = ::CreateWindowExA (_exStyle, _className.c_str (), title, _style, _x, _y, _width, _height,
                                 _parent, _menu, _inst, &ctrl);
    }
    RethrowHeldException ();
    if (win == nullptr)
        throw Win::Exception ("Internal error: Window Creation Failed.", title);
    return win;
}
