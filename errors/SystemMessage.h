#pragma once
// The system's own text for an error code. Owns the buffer FormatMessageA allocates.
#include <windows.h>

#include <string>

class SystemMessage
{
public:
    explicit SystemMessage (DWORD errorCode) noexcept;
    ~SystemMessage ();
    SystemMessage (SystemMessage const &) = delete;
    SystemMessage & operator= (SystemMessage const &) = delete;

    // Null for code 0, or when the system has no text for the code.
    char const * Text () const noexcept { return _text; }
    // The text inside a line of ours: without the line break (and blanks) the
    // system ends it with. Empty when there is no text.
    std::string Line () const;

private:
    char * _text = nullptr;
};

// Why an item stayed, for a line of ours: the system's text for the code, or
// "error N" when the system has none.
std::string ErrorReason (DWORD errorCode);
