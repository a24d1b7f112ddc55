#pragma once
// The text of a string resource, read whole whatever its length.
#include <windows.h>

#include <string>

namespace Win
{
    class ResourceString
    {
    public:
        // Throws "Load String failed" when the string is missing or empty.
        ResourceString (HINSTANCE inst, UINT id);
        char const * c_str () const noexcept { return _text.c_str (); }
        std::string const & str () const noexcept { return _text; }

    private:
        std::string _text;
    };
}
