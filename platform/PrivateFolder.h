#pragma once
// Folders that nobody else can predict or change: a random name, and access
// limited to SYSTEM and the administrators, and to the current user when this
// process is not elevated. An elevated process leaves its user out: with an
// ordinary elevation that user is also the owner of every unelevated process
// of the session, any of which could otherwise change the folder.
#include <string>

// prefix followed by 32 hexadecimal digits from the system's random generator.
// Throws "Internal error: Cannot make a random name" when the generator fails.
std::string RandomFolderName (char const * prefix);

// The access list of such a folder, in the system's descriptor language:
// "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)" when elevated, else
// "D:P(A;OICI;FA;;;<user>)(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)". Pure; empty when
// the user is needed and unknown.
std::string PrivateFolderAccess (std::string const & userSid, bool elevated);
// The same for this process: its token's elevation and user. Empty when the
// user is needed and its identity cannot be read.
std::string PrivateFolderAccess ();

// CreateDirectoryA with that protected access list (nothing inherited from the
// parent), for the folder and everything created in it. File systems without access
// rights ignore the list. False, with the system's last error, when the folder
// cannot be created, an existing one included (ERROR_ALREADY_EXISTS); an
// existing folder is never taken over.
bool CreatePrivateFolder (char const * path);
