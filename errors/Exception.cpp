/*
 * Builds Win::Exception values, copying the object name into a fixed buffer and capturing the
 * thread's last error.
 */
#include "errors/Exception.h"

#include <cstring>

namespace Win
{
    Exception::Exception () noexcept
        : _errorCode (0), _message (nullptr)
    {
        _objectName [0] = '\0';
    }

    Exception::Exception (char const * msg, char const * objectName, DWORD err) noexcept
        : _errorCode (err), _message (msg)
    {
        _objectName [0] = '\0';
        if (objectName != nullptr)
        {
            std::strncpy (_objectName, objectName, MaxObjectName);
            // strncpy adds no terminator for a name of 260 or more characters, so the buffer's
            // extra last byte takes it, which cuts longer names to 260.
            _objectName [MaxObjectName] = '\0';
        }
        if (msg == nullptr && _objectName [0] == '\0' && err == 0)
            return; // quiet: the last error is left alone
        if (_errorCode == 0)
            _errorCode = ::GetLastError ();
        ::SetLastError (0);
    }
}
