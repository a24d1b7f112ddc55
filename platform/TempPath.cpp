#include "platform/TempPath.h"

#include <windows.h>

#include <string>

TempPath::TempPath ()
{
    // Under a UTF-8 code page the folder's MAX_PATH characters may need up to
    // three bytes each: the buffer grows to the size the system asks for.
    std::string buf (MAX_PATH + 1, '\0');
    DWORD len = ::GetTempPathA (static_cast<DWORD> (buf.size ()), &buf [0]);
    if (len >= buf.size ())
    {
        buf.resize (len + 1);
        len = ::GetTempPathA (static_cast<DWORD> (buf.size ()), &buf [0]);
    }
    // 0 is failure; a length beyond the buffer means the folder changed between the calls.
    if (len == 0 || len >= buf.size ())
        len = 0;
    buf.resize (len);
    Change (buf);
}
