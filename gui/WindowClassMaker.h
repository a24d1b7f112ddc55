#pragma once
// Registers the window class of a controller window and finds a window of it.
#include <windows.h>

#include "gui/IconHolder.h"
#include "gui/ResourceString.h"

namespace Win
{
    class WindowClassMaker
    {
    public:
        // The class name comes from a string resource; both icons from one icon
        // resource. Throws when any of them cannot be loaded.
        WindowClassMaker (UINT classNameId, HINSTANCE inst, UINT iconId, WNDPROC proc);
        WindowClassMaker (WindowClassMaker const &) = delete;
        WindowClassMaker & operator= (WindowClassMaker const &) = delete;

        // A window of this class (its last active pop-up when that is a window), or null.
        HWND FindExisting () const;
        // An already registered class is accepted; the last error is left 0.
        void Register ();

        char const * GetClassName () const noexcept { return _className.c_str (); }
        WNDCLASSEXA const & GetClass () const noexcept { return _class; }

    private:
        ResourceString _className;
        IconHolder _icon;
        IconHolder _smallIcon;
        WNDCLASSEXA _class;
    };
}
