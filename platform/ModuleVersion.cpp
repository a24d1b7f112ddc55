/*
 * Reads the file version from a module's version resource without the version API. It scans the
 * resource bytes for the fixed part's signature and formats the version as four dotted numbers.
 * Any failure gives an empty string.
 */
#include "platform/ModuleVersion.h"

#include <cstring>

std::string ModuleVersionText (HMODULE module) noexcept
{
    try
    {
        HRSRC found = ::FindResourceA (module, MAKEINTRESOURCEA (VS_VERSION_INFO), MAKEINTRESOURCEA (16));
        HGLOBAL loaded = found != nullptr ? ::LoadResource (module, found) : nullptr;
        auto const * data = static_cast<BYTE const *> (loaded != nullptr ? ::LockResource (loaded) : nullptr);
        DWORD const size = found != nullptr ? ::SizeofResource (module, found) : 0;
        ::SetLastError (0);
        if (data == nullptr)
            return std::string ();
        // The fixed part follows the block's header and name, DWORD-aligned.
        for (DWORD at = 0; at + sizeof (VS_FIXEDFILEINFO) <= size; at += 4)
        {
            VS_FIXEDFILEINFO info;
            // The bytes are copied out rather than read in place, since a scan position need not
            // suit the structure's alignment.
            std::memcpy (&info, data + at, sizeof (info));
            if (info.dwSignature != VS_FFI_SIGNATURE)
                continue;
            return std::to_string (HIWORD (info.dwFileVersionMS)) + "." + std::to_string (LOWORD (info.dwFileVersionMS)) +
                   "." + std::to_string (HIWORD (info.dwFileVersionLS)) + "." +
                   std::to_string (LOWORD (info.dwFileVersionLS));
        }
        return std::string ();
    }
    catch (...)
    {
        return std::string ();
    }
}
