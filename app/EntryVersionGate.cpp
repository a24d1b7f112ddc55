/*
 * Lets the program start on the 95 family of Windows or on NT 4 and later; any other platform gets
 * a box before false is returned.
 */
#include "app/EntryVersionGate.h"

#include "errors/MessageOutput.h"

bool IsSupportedWindows (OSVERSIONINFOA const & version) noexcept
{
    if (version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS)
        return true;
    return version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion >= 4;
}

bool PassVersionGate () noexcept
{
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof (version);
    // When the version cannot be read, false comes back without a box.
    if (!::GetVersionExA (&version))
        return false;
    if (IsSupportedWindows (version))
        return true;
    MessageOutput::Display ("Unsupported Windows version", MB_ICONHAND);
    return false;
}
