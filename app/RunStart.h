#pragma once
// The start of a run's log: opened before anything is removed, then what was
// asked for and what was found.
#include <string>

#include "app/CommandLine.h"

// Opens the log the command line names; true when none is asked for.
bool OpenRunLog (CommandLine const & line) noexcept;

// The box (at the screen) or log line when the log cannot be opened.
std::string LogFailedText ();

// The program's version, the mode, the options, the installation (hive, view,
// program and catalog folders) and the token's elevation.
void LogRunStart (CommandLine const & line, int argc, char ** argv) noexcept;

// Pure: the options as the log names them: "/quiet /force /log C:\x.log".
std::string OptionsText (CommandLine const & line);
