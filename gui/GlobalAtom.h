#pragma once
// A global atom. An owned, non-zero atom is deleted with the holder; atoms that
// arrive with a message are not owned.
#include <windows.h>

#include <string>

namespace Win
{
    class GlobalAtom
    {
    public:
        explicit GlobalAtom (ATOM atom, bool owned = false) noexcept : _atom (atom), _owned (owned) {}
        // Adds (or references) the atom for a name; owned. Check Get () for 0.
        explicit GlobalAtom (char const * name) noexcept;
        ~GlobalAtom ();
        GlobalAtom (GlobalAtom const &) = delete;
        GlobalAtom & operator= (GlobalAtom const &) = delete;

        ATOM Get () const noexcept { return _atom; }
        // The atom's name; empty when it cannot be read.
        std::string GetName () const;

    private:
        ATOM _atom;
        bool _owned;
    };
}
