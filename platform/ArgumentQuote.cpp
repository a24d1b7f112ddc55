#include "platform/ArgumentQuote.h"

#include <windows.h>

std::string QuoteArgument (std::string const & arg)
{
    std::string quoted = "\"";
    std::string::size_type backslashes = 0;
    for (std::string::size_type i = 0; i < arg.size (); ++i)
    {
        char const c = arg [i];
        if (c == '\\')
        {
            ++backslashes;
            continue;
        }
        // Before a quote, each backslash needs a partner, and the quote one more.
        quoted.append (c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
        // Both bytes of a double-byte character go as they are (its second may be 0x5C).
        if (::IsDBCSLeadByte (static_cast<BYTE> (c)) && i + 1 < arg.size ())
            quoted += arg [++i];
    }
    quoted.append (2 * backslashes, '\\');
    quoted += '"';
    return quoted;
}
