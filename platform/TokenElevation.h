#pragma once
// Whether this process runs with its user's full administrator rights.
//
// Under Wine 8 every process started the usual way has a full administrator
// token (TokenElevation 1, TokenElevationTypeFull), whatever its manifest asks
// for; the token linked to it is the limited one (TokenElevationTypeLimited,
// not elevated), and a process started with that token reports so. Wine's
// "runas" then starts the new process with the caller's token: it never
// elevates.

enum class ElevationState
{
    Unknown,        // the system has no elevation (before Vista the query fails)
    NotElevated,
    Elevated
};

ElevationState GetElevationState () noexcept;
