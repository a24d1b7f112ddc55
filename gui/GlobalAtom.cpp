/*
 * Adds, names and releases global atoms for the GlobalAtom holder.
 */
#include "gui/GlobalAtom.h"

Win::GlobalAtom::GlobalAtom (char const * name) noexcept
    : _atom (::GlobalAddAtomA (name)), _owned (true)
{}

Win::GlobalAtom::~GlobalAtom ()
{
    if (_owned && _atom != 0)
        ::GlobalDeleteAtom (_atom);
}

std::string Win::GlobalAtom::GetName () const
{
    char buf [256];
    UINT len = ::GlobalGetAtomNameA (_atom, buf, sizeof (buf));
    // A zero length means the read failed; the name comes back empty and the last error is
    // cleared.
    if (len == 0)
    {
        ::SetLastError (0);
        return std::string ();
    }
    return std::string (buf, len);
}
