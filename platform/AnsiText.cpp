/*
 * Converts text between UTF-16 and the ANSI code page in two passes: a sizing call with no buffer,
 * then a conversion into a buffer of that size.
 */
#include "platform/AnsiText.h"

#include <windows.h>

std::string ToAnsi (wchar_t const * text)
{
    int size = ::WideCharToMultiByte (CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return std::string ();
    std::string ansi (static_cast<std::size_t> (size), '\0');
    size = ::WideCharToMultiByte (CP_ACP, 0, text, -1, &ansi [0], size, nullptr, nullptr);
    // Both sizes count the terminating zero, which the string drops; a failed second call leaves
    // it empty.
    ansi.resize (size > 0 ? static_cast<std::size_t> (size - 1) : 0);
    return ansi;
}

std::vector<wchar_t> ToWide (char const * text)
{
    int size = ::MultiByteToWideChar (CP_ACP, 0, text, -1, nullptr, 0);
    if (size <= 1)
        return {};
    std::vector<wchar_t> wide (static_cast<std::size_t> (size));
    if (::MultiByteToWideChar (CP_ACP, 0, text, -1, wide.data (), size) != size)
        return {};
    return wide;
}
