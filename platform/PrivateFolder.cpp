#include "platform/PrivateFolder.h"

#include <windows.h>
#include <ntsecapi.h>
#include <sddl.h>

#include <vector>

#include "errors/Exception.h"
#include "platform/Handle.h"
#include "platform/TokenElevation.h"

namespace
{
    struct LocalMemoryTraits
    {
        using pointer = void *;
        static pointer Invalid () noexcept { return nullptr; }
        static void Close (pointer p) noexcept { ::LocalFree (p); }
    };
    using LocalMemory = Win::Unique<LocalMemoryTraits>;

    // The current user's SID as text ("S-1-5-21-..."); empty when the token cannot tell.
    std::string CurrentUserSid ()
    {
        Win::KernelHandle token;
        if (!::OpenProcessToken (::GetCurrentProcess (), TOKEN_QUERY, token.Put ()))
            return std::string ();
        DWORD size = 0;
        ::GetTokenInformation (token.Get (), TokenUser, nullptr, 0, &size);
        if (size == 0)
            return std::string ();
        std::vector<BYTE> buffer (size);
        if (!::GetTokenInformation (token.Get (), TokenUser, buffer.data (), size, &size))
            return std::string ();
        char * text = nullptr;
        if (!::ConvertSidToStringSidA (reinterpret_cast<TOKEN_USER const *> (buffer.data ())->User.Sid, &text))
            return std::string ();
        LocalMemory owned (text);
        return text;
    }
}

std::string RandomFolderName (char const * prefix)
{
    unsigned char bytes [16];
    // RtlGenRandom (exported as SystemFunction036): the system's cryptographic generator.
    if (!::RtlGenRandom (bytes, sizeof (bytes)))
        throw Win::Exception ("Internal error: Cannot make a random name");
    static char const digits [] = "0123456789ABCDEF";
    std::string name (prefix);
    for (unsigned char b : bytes)
    {
        name += digits [b >> 4];
        name += digits [b & 0x0F];
    }
    return name;
}

std::string PrivateFolderAccess (std::string const & userSid, bool elevated)
{
    // P: protected, nothing inherited from the parent. OICI: files and folders
    // made inside get the same entries. FA: full access. SY: SYSTEM, BA: administrators.
    std::string const systemAndAdministrators = "(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";
    if (elevated)
        return "D:P" + systemAndAdministrators;
    if (userSid.empty ())
        return std::string ();
    return "D:P(A;OICI;FA;;;" + userSid + ")" + systemAndAdministrators;
}

std::string PrivateFolderAccess ()
{
    // Where the system has no elevation, the user is kept: it may be no administrator.
    bool const elevated = GetElevationState () == ElevationState::Elevated;
    return PrivateFolderAccess (elevated ? std::string () : CurrentUserSid (), elevated);
}

bool CreatePrivateFolder (char const * path)
{
    std::string const sddl = PrivateFolderAccess ();
    if (sddl.empty ())
        return false;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorA (sddl.c_str (), SDDL_REVISION_1, &descriptor,
                                                                 nullptr))
        return false;
    LocalMemory owned (descriptor);
    SECURITY_ATTRIBUTES attributes = {};
    attributes.nLength = sizeof (attributes);
    attributes.lpSecurityDescriptor = descriptor;
    attributes.bInheritHandle = FALSE;
    return ::CreateDirectoryA (path, &attributes) != FALSE;
}
