/*
 * Fills a WNDCLASSEXA from a class-name string resource, one icon resource loaded at large and
 * small sizes, and a given window procedure. It then registers the class or finds an open window
 * of it.
 */
#include "gui/WindowClassMaker.h"

#include "errors/Exception.h"

using Win::WindowClassMaker;

WindowClassMaker::WindowClassMaker (UINT classNameId, HINSTANCE inst, UINT iconId, WNDPROC proc)
    : _className (inst, classNameId),
      _icon (inst, iconId, IconHolder::Large),
      _smallIcon (inst, iconId, IconHolder::Small),
      _class ()
{
    _class.cbSize = sizeof (_class);
    _class.style = 0;
    _class.lpfnWndProc = proc;
    _class.cbClsExtra = 0;
    _class.cbWndExtra = 0;
    _class.hInstance = inst;
    _class.hIcon = _icon.Get ();
    _class.hCursor = ::LoadCursorA (nullptr, IDC_ARROW); // null is acceptable
    // A system colour index plus one is accepted as a class brush; COLOR_WINDOW paints with the
    // window background colour.
    _class.hbrBackground = reinterpret_cast<HBRUSH> (COLOR_WINDOW + 1);
    // There is no menu resource of this number: the windows get no menu.
    _class.lpszMenuName = MAKEINTRESOURCEA (iconId);
    // Points into _className, which lives as long as this object.
    _class.lpszClassName = _className.c_str ();
    _class.hIconSm = _smallIcon.Get ();
}

HWND WindowClassMaker::FindExisting () const
{
    HWND win = ::FindWindowA (_className.c_str (), nullptr);
    if (!::IsWindow (win))
        return nullptr;
    // GetLastActivePopup gives the window itself when it has no active pop-up.
    HWND popup = ::GetLastActivePopup (win);
    return ::IsWindow (popup) ? popup : win;
}

void WindowClassMaker::Register ()
{
    if (::RegisterClassExA (&_class) == 0)
    {
        DWORD err = ::GetLastError ();
        if (err != ERROR_CLASS_ALREADY_EXISTS)
            throw Win::Exception ("Internal error: RegisterClassEx failed.", _className.c_str (), err);
    }
    ::SetLastError (0);
}
