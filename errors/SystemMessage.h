#pragma once
// The system's own text for an error code. Owns the buffer FormatMessageA allocates.
#include <windows.h>

class SystemMessage
{
public:
    explicit SystemMessage (DWORD errorCode) noexcept;
    ~SystemMessage ();
    SystemMessage (SystemMessage const &) = delete;
    SystemMessage & operator= (SystemMessage const &) = delete;

    // Null for code 0, or when the system has no text for the code.
    char const * Text () const noexcept { return _text; }

private:
    char * _text = nullptr;
};
