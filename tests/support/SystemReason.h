#pragma once
// The system's own text for an error code, as the uninstaller's boxes show it
// inside their lines: without the line break the system ends it with.
#include <windows.h>

#include <string>

namespace TestKit
{
    inline std::string SystemReason (DWORD error)
    {
        char * text = nullptr;
        ::FormatMessageA (FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                          nullptr, error, 0, reinterpret_cast<char *> (&text), 0, nullptr);
        std::string reason = text != nullptr ? text : "";
        ::LocalFree (text);
        while (!reason.empty () && (reason.back () == '\r' || reason.back () == '\n' || reason.back () == ' '))
            reason.pop_back ();
        return reason;
    }

    // A remaining item's line in the completion box: its name and the system's reason.
    inline std::string RemainderLine (std::string const & name, DWORD error)
    {
        return name + " (" + SystemReason (error) + ")";
    }
}
