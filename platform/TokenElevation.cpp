/*
 * Queries the current process token's TokenElevation and maps it to three states; a failure to
 * open the token or to query it gives Unknown, and the last-error code is reset to zero either
 * way.
 */
#include "platform/TokenElevation.h"

#include <windows.h>

#include "platform/Handle.h"

ElevationState GetElevationState () noexcept
{
    Win::KernelHandle token;
    TOKEN_ELEVATION elevation = {};
    DWORD size = 0;
    bool const known = ::OpenProcessToken (::GetCurrentProcess (), TOKEN_QUERY, token.Put ()) &&
                       ::GetTokenInformation (token.Get (), TokenElevation, &elevation, sizeof (elevation), &size);
    ::SetLastError (0);
    if (!known)
        return ElevationState::Unknown;
    return elevation.TokenIsElevated != 0 ? ElevationState::Elevated : ElevationState::NotElevated;
}
