#pragma once
// What the command line asks for. A user's start has no argument; the clone
// is started with the parent's handle and the program folder; options start
// with '/' (any letter case, any order), and a first argument that starts
// with '/' is never the clone's.
#include <string>

struct CommandLine
{
    enum class Mode
    {
        Normal,     // the user's uninstaller, with or without options
        Clone,      // the temporary copy: the arguments are the clone's
        Invalid     // an unknown option, or /log without its file
    };

    Mode mode = Mode::Normal;
    bool quiet = false;         // /quiet: no window, no box, no question
    bool force = false;         // /force: go on although projects are still registered
    bool noRestart = false;     // /norestart: accepted; the program never restarts the machine
    bool elevated = false;      // /elevated: this run was started with the elevation request
    std::string logPath;        // /log <file>; empty for none
    std::string invalid;        // with Mode::Invalid: the argument that was not understood

    bool HasLog () const noexcept { return !logPath.empty (); }
};

// Pure: reads the run time's split of the command line (argv [0] the program).
CommandLine ParseCommandLine (int argc, char const * const * argv);

// The options, one a line, for the box that an invalid command line shows.
extern char const CommandLineUsage [];
