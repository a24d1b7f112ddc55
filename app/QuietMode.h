#pragma once
// A run without windows: the same sequence as a user's "Yes, Remove Vantrel",
// the same clone, no confirmation dialog; the reporter's sink answers the
// questions and takes the boxes. Ends with the exit code of the run's end.
#include <windows.h>

DWORD RunQuietMode ();
