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

// FullPathName, then LongPathName, trailing separators dropped except a drive
// root's own ("C:\\"). The one spelling of a folder that two texts naming it
// share. Empty when the system cannot tell.
std::string CanonicalPath (char const * path);

// Whether two paths name the same item, letter case ignored the way the file
// system ignores it (ordinal, in every script). Texts are compared as given:
// canonical forms are the caller's. Empty paths never match.
bool IsSamePath (std::string const & a, std::string const & b);
