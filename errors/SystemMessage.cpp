/*
 * Fetches the system's text for an error code into a buffer that FormatMessageA allocates and
 * LocalFree releases, and trims that text for use inside the program's own lines.
 */
#include "errors/SystemMessage.h"

SystemMessage::SystemMessage (DWORD errorCode) noexcept
{
    // Code 0 leaves the text null without calling the system.
    if (errorCode == 0)
        return;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the "buffer" argument receives a pointer.
    ::FormatMessageA (FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM,
                      nullptr,
                      errorCode,
                      MAKELANGID (LANG_NEUTRAL, SUBLANG_DEFAULT),
                      reinterpret_cast<char *> (&_text),
                      0,
                      nullptr);
}

SystemMessage::~SystemMessage ()
{
    if (_text != nullptr)
        ::LocalFree (_text);
}

std::string SystemMessage::Line () const
{
    std::string text = _text != nullptr ? _text : "";
    // Strips trailing CR, LF and blanks in any order, so "text.\r\n" becomes "text.".
    while (!text.empty () && (text.back () == '\r' || text.back () == '\n' || text.back () == ' '))
        text.pop_back ();
    return text;
}

std::string ErrorReason (DWORD errorCode)
{
    std::string const text = SystemMessage (errorCode).Line ();
    // With no text, code 12345 gives "error 12345", and code 0 gives "error 0".
    return text.empty () ? "error " + std::to_string (errorCode) : text;
}
