#pragma once
// Folders that nobody else can predict or change: a random name, and access
// limited to the current user, SYSTEM and the administrators.
#include <string>

// prefix followed by 32 hexadecimal digits from the system's random generator.
// Throws "Internal error: Cannot make a random name" when the generator fails.
std::string RandomFolderName (char const * prefix);

// The access list of such a folder, in the system's descriptor language:
// "D:P(A;OICI;FA;;;<current user>)(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)".
// Empty when the current user's identity cannot be read.
std::string PrivateFolderAccess ();

// CreateDirectoryA with that protected access list (nothing inherited from the
// parent): full control for the current user, SYSTEM and the administrators,
// for the folder and everything created in it. File systems without access
// rights ignore the list. False, with the system's last error, when the folder
// cannot be created, an existing one included (ERROR_ALREADY_EXISTS); an
// existing folder is never taken over.
bool CreatePrivateFolder (char const * path);
