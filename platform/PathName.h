#pragma once
// The system's forms of a path's text. Results are as long as the system makes
// them: under a UTF-8 code page a path of MAX_PATH characters takes up to three
// times as many bytes, so no buffer of MAX_PATH bytes is assumed. Both may
// throw std::bad_alloc.
#include <string>

// GetFullPathNameA: absolute, "." and ".." folded, separators made backslashes.
// Needs no file to exist. Empty when the system cannot tell.
std::string FullPathName (char const * path);

// GetLongPathNameA: short (8.3) names spelled out. A path that does not exist
// is returned as it is.
std::string LongPathName (std::string const & path);

// The canonical form: full, long names, no dot segments, no trailing separator
// (a drive root keeps its own: "C:\"). Empty when the system cannot tell.
std::string CanonicalPath (char const * path);
