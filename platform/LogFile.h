#pragma once
// A text log: UTF-8, one line per event, each line beginning with the local
// time to the millisecond. Lines are appended, so that the runs of one file
// (a run cut short, then its second run) follow each other. Others may read
// the file while it is written.
#include <windows.h>

#include <string>

#include "platform/Handle.h"

class LogFile
{
public:
    // Opens the file for appending, creating it when missing. False, with the
    // system's error code kept, when it cannot be opened; the path is then
    // still known. Relative paths are taken from the current folder now.
    bool Open (char const * path) noexcept;
    bool IsOpen () const noexcept { return _h.IsValid (); }
    DWORD GetOpenError () const noexcept { return _openError; }
    // The full path the log was opened with (or tried).
    std::string const & GetPath () const noexcept { return _path; }
    void Close () noexcept { _h.Reset (); }

    // "2026-12-15 14:03:22.123  text" and CR LF; text in the process's ANSI
    // code page. Never throws; a line that cannot be written is lost.
    void Line (char const * text) noexcept;
    void Line (std::string const & text) noexcept { Line (text.c_str ()); }

    // Pure: the time stamp of a line.
    static std::string Stamp (SYSTEMTIME const & time);

private:
    Win::FileHandle _h;
    DWORD _openError = 0;
    std::string _path;
};
