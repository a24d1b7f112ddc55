#include "gui/ResourceString.h"

#include <vector>

#include "errors/Exception.h"

Win::ResourceString::ResourceString (HINSTANCE inst, UINT id)
{
    // LoadStringA cuts a long text to fit: a text that fills the buffer may
    // have been cut, so read it again into a bigger one.
    int capacity = 64;
    std::vector<char> buf;
    int len = 0;
    for (;;)
    {
        buf.assign (capacity, '\0');
        len = ::LoadStringA (inst, id, buf.data (), capacity);
        if (len != capacity - 1)
            break;
        capacity *= 2;
    }
    if (len <= 0)
        throw Win::Exception ("Load String failed");
    _text.assign (buf.data (), len);
}
