#pragma once
// One argument of a command line, written so that the run time's standard
// splitting gives it back unchanged.
#include <string>

// The argument in double quotes. Backslashes keep their number except before
// a double quote: before the closing quote they are doubled, and before a
// double quote of the argument itself they are doubled and one more escapes
// the quote. The trail byte of a double-byte character in the ANSI code page
// is never taken for a backslash. May throw std::bad_alloc.
std::string QuoteArgument (std::string const & arg);
