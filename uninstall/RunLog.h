#pragma once
// The run's log, when the command line asks for one: opened once for the
// process before anything is removed, then a line for each event. Every call
// does nothing while no log is open, so a run without a log is unchanged.
#include <windows.h>

#include <cstddef>
#include <string>

#include "uninstall/ExitCode.h"
#include "uninstall/RemovalRecord.h"

namespace RunLog
{
    // False when the file cannot be opened: OpenError () and Path () say why and which.
    bool Open (char const * path) noexcept;
    bool IsOpen () noexcept;
    DWORD OpenError () noexcept;
    // The full path the log was opened with.
    std::string Path ();

    void Line (std::string const & text) noexcept;
    // The items the record gained from the index `from` on, each on its line, after the step's name.
    void StepItems (char const * step, RemovalRecord const & record, std::size_t from) noexcept;
    // What remains and what the restart removes, then the end and the exit code.
    void End (RunEnd end, RemovalRecord const & record, DWORD exitCode) noexcept;

    // Pure: "file removed: C:\...", "registry key left: HKLM\... (Access is denied.)", ...
    std::string ItemLine (RemovalItem const & item);
    // Pure: a box's text on one line, its lines joined by " / ".
    std::string OneLine (char const * text);
}
