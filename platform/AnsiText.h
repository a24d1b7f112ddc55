#pragma once
// Text that the system hands out in UTF-16 only, or only through fixed
// buffers of MAX_PATH bytes in its ANSI form, converted to the process's ANSI
// code page. Under a UTF-8 code page a path of MAX_PATH characters takes up to
// three times as many bytes, more than those ANSI buffers hold.
#include <string>
#include <vector>

// Empty when the text has no form in the ANSI code page. May throw std::bad_alloc.
std::string ToAnsi (wchar_t const * text);
// The other way, for the wide calls: the text with its terminating zero, or
// nothing when it is empty or cannot be converted. A vector rather than a
// std::wstring, which would add the runtime's wide strings to the program.
// May throw std::bad_alloc.
std::vector<wchar_t> ToWide (char const * text);
