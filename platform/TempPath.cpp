#include "platform/TempPath.h"

#include <windows.h>

TempPath::TempPath ()
{
    char buf [MAX_PATH + 1];
    DWORD len = ::GetTempPathA (sizeof (buf), buf);
    // 0 is failure; a length beyond the buffer means the path did not fit.
    if (len == 0 || len >= sizeof (buf))
        buf [0] = '\0';
    Change (buf);
}
