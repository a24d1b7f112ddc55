/*
 * Writes time-stamped UTF-8 lines to a log opened for appending. Open resolves the path to a full
 * one and keeps the handle and any open error. Line converts each text from the ANSI code page
 * through UTF-16 and puts Stamp's local time in front. It writes the line in one call and leaves
 * the caller's last error as it found it.
 */
#include "platform/LogFile.h"

#include <cstdio>
#include <vector>

#include "platform/PathName.h"

namespace
{
    // The text in UTF-8; under a UTF-8 code page it is that already.
    std::string ToUtf8 (char const * text)
    {
        if (::GetACP () == CP_UTF8)
            return text;
        // With -1 the lengths count the terminator, so 1 or less means an empty text or a failed
        // conversion. "abc" gives 4 here and 4 UTF-8 bytes below, cut to 3.
        int wide = ::MultiByteToWideChar (CP_ACP, 0, text, -1, nullptr, 0);
        if (wide <= 1)
            return std::string ();
        std::vector<wchar_t> buffer (static_cast<std::size_t> (wide));
        ::MultiByteToWideChar (CP_ACP, 0, text, -1, buffer.data (), wide);
        int size = ::WideCharToMultiByte (CP_UTF8, 0, buffer.data (), -1, nullptr, 0, nullptr, nullptr);
        if (size <= 1)
            return std::string ();
        std::string utf8 (static_cast<std::size_t> (size), '\0');
        ::WideCharToMultiByte (CP_UTF8, 0, buffer.data (), -1, &utf8 [0], size, nullptr, nullptr);
        utf8.resize (static_cast<std::size_t> (size - 1));
        return utf8;
    }
}

bool LogFile::Open (char const * path) noexcept
{
    try
    {
        std::string full = FullPathName (path);
        // The path is resolved once, so a later change of the current folder does not move the
        // log. The text as given is kept when the system cannot resolve it.
        _path = full.empty () ? std::string (path) : full;
        // FILE_APPEND_DATA alone: every write lands at the end, whoever else appends.
        _h.Reset (::CreateFileA (_path.c_str (), FILE_APPEND_DATA | SYNCHRONIZE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        _openError = _h ? 0 : ::GetLastError ();
    }
    catch (...)
    {
        // An exception here comes from building the path text, and it is kept as out of memory.
        _openError = ERROR_NOT_ENOUGH_MEMORY;
    }
    ::SetLastError (0);
    return _openError == 0;
}

std::string LogFile::Stamp (SYSTEMTIME const & t)
{
    char text [32];
    std::snprintf (text, sizeof (text), "%04u-%02u-%02u %02u:%02u:%02u.%03u", t.wYear, t.wMonth, t.wDay, t.wHour,
                   t.wMinute, t.wSecond, t.wMilliseconds);
    return text;
}

void LogFile::Line (char const * text) noexcept
{
    if (!_h)
        return;
    // GetLocalTime, the conversions and WriteFile may all change the last error; it is restored
    // below even when the line is lost.
    DWORD const lastError = ::GetLastError ();
    try
    {
        SYSTEMTIME now;
        ::GetLocalTime (&now);
        std::string line = Stamp (now) + "  " + ToUtf8 (text != nullptr ? text : "") + "\r\n";
        DWORD written = 0;
        ::WriteFile (_h.Get (), line.data (), static_cast<DWORD> (line.size ()), &written, nullptr);
    }
    catch (...)
    {
    }
    // Logging never changes what the program goes on to see.
    ::SetLastError (lastError);
}
