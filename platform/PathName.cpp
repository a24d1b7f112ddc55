/*
 * Wraps the system's path-name calls and grows the buffer to whatever size they ask for. On top of
 * them it builds one canonical spelling of a folder and a case-insensitive comparison of two path
 * texts.
 */
#include "platform/PathName.h"

#include <windows.h>

#include "platform/AnsiText.h"
#include "platform/FilePath.h"

namespace
{
    // Both calls give the length of the result, or the size they need
    // (terminator included) when the buffer is too small.
    template <class Call>
    std::string CallGrowing (Call call)
    {
        std::string buf (MAX_PATH, '\0');
        // Four tries allow the needed size to change between calls. After them, as after a 0
        // result, the answer is empty.
        for (int tries = 0; tries < 4; ++tries)
        {
            // A result below the buffer size is the length without the terminator; otherwise it is
            // the size needed. For example, 300 with a 260-byte buffer grows it to 300, and the
            // next call returns 299 and succeeds.
            DWORD len = call (&buf [0], static_cast<DWORD> (buf.size ()));
            if (len == 0)
                break;
            if (len < buf.size ())
            {
                buf.resize (len);
                return buf;
            }
            buf.resize (len);
        }
        ::SetLastError (0);
        return std::string ();
    }
}

std::string FullPathName (char const * path)
{
    return CallGrowing ([path] (char * buf, DWORD size)
                        { return ::GetFullPathNameA (path, size, buf, nullptr); });
}

std::string LongPathName (std::string const & path)
{
    std::string longPath = CallGrowing ([&path] (char * buf, DWORD size)
                                        { return ::GetLongPathNameA (path.c_str (), buf, size); });
    // A path the system cannot lengthen, such as one that does not exist, comes back unchanged.
    return longPath.empty () ? path : longPath;
}

std::string CanonicalPath (char const * path)
{
    std::string full = FullPathName (path);
    if (full.empty ())
        return full;
    // Short (8.3) names spell the same folder differently: "C:\PROGRA~1".
    std::string canonical = LongPathName (full);
    // Requiring size > 3 keeps a drive root's own separator: "C:\" stays, and "C:\x\" becomes
    // "C:\x".
    while (canonical.size () > 3 && FilePath::IsSeparator (canonical.back ()))
        canonical.pop_back ();
    return canonical;
}

bool IsSamePath (std::string const & a, std::string const & b)
{
    if (a.empty () || b.empty ())
        return false;
    std::vector<wchar_t> const wideA = ToWide (a.c_str ());
    std::vector<wchar_t> const wideB = ToWide (b.c_str ());
    // An empty result from either conversion counts as no match.
    if (wideA.empty () || wideB.empty ())
        return false;
    // The lengths without the terminating zeros.
    return ::CompareStringOrdinal (wideA.data (), static_cast<int> (wideA.size () - 1), wideB.data (),
                                   static_cast<int> (wideB.size () - 1), TRUE) == CSTR_EQUAL;
}
