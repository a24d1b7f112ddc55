#pragma once
// Elevation as trusted installers do it. The manifest asks for nothing
// (asInvoker); a per-machine installation, which only an administrator may
// remove, starts this program again with the system's elevation request
// ("runas"), with the same arguments and the marker ElevatedMarker, waits for
// it and ends with its exit code. The marker says that the run was started so,
// and a marked run never starts another: where the system did not grant the
// rights, the run stops before anything is removed. A per-user installation
// never asks for elevation.
#include <windows.h>

#include <string>

#include "platform/TokenElevation.h"

// An option, never a clone's handle token (those begin with "0x").
extern char const ElevatedMarker [];   // "/elevated"

enum class ElevationStep
{
    RunHere,        // per-user, elevated, or a system without elevation
    Relaunch,       // per-machine, not elevated, not started so before
    Impossible      // per-machine, not elevated although started elevated
};

// Pure: the decision.
ElevationStep DecideElevation (bool perUser, ElevationState token, bool relaunched) noexcept;

// Pure: whether an argument after the program's name is the marker (any letter case).
bool HasElevatedMarker (int argc, char ** argv) noexcept;
// Pure: the arguments after the program's name, each quoted, and the marker.
std::string RelaunchParameters (int argc, char ** argv);

struct ElevationOutcome
{
    enum Kind
    {
        RunHere,        // go on in this process
        Relaunched,     // the elevated run has ended with exitCode
        Declined,       // the user said no to the elevation request
        Failed,         // the elevated run could not be started (error)
        Impossible      // started elevated, still not elevated
    };
    Kind kind;
    DWORD exitCode;
    DWORD error;
};

// Decides, and where needed starts the elevated run and waits for it. While
// it waits this process leaves its current folder (which may be the program
// folder that the elevated run removes); the elevated run starts in it.
// Shows nothing; raises what the installation's hive check raises.
ElevationOutcome ElevateWhereNeeded (int argc, char ** argv, int showCmd);

// Tells the user why nothing was removed, for Declined, Failed and Impossible.
void ReportElevation (ElevationOutcome const & outcome) noexcept;

extern char const ElevationDeclinedText [];
extern char const ElevationFailedText [];
extern char const ElevationImpossibleText [];
