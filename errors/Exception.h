#pragma once
// The exceptions of the program. All of them are thrown and caught by value.
#include <windows.h>

namespace Win
{
    class Exception
    {
    public:
        enum { MaxObjectName = 260 };

        // Quiet: the code that throws it has already told the user, or chose silence.
        // Made without touching the thread's last error.
        Exception () noexcept;
        // An error code of 0 takes the thread's last error; the last error is then
        // cleared in every case, so that one failure is reported once.
        explicit Exception (char const * msg, char const * objectName = nullptr, DWORD err = 0) noexcept;

        DWORD GetError () const noexcept { return _errorCode; }
        char const * GetText () const noexcept { return _message; }
        char const * GetObjectName () const noexcept { return _objectName; }
        bool IsQuiet () const noexcept { return _message == nullptr; }

    private:
        DWORD _errorCode;
        char const * _message;      // a constant of the program, never owned
        char _objectName [MaxObjectName + 1];
    };

    // The product's installation is broken; reported like any Win::Exception.
    class ExitException : public Exception
    {
    public:
        using Exception::Exception;
    };

    // Not a Win::Exception: only catch-all clauses take it.
    class InternalException
    {
    public:
        explicit InternalException (char const * msg) noexcept : _message (msg) {}
        char const * GetText () const noexcept { return _message; }

    private:
        char const * _message;
    };
}
