#pragma once
// The contract between the interrupted-uninstall tests and their build of the
// program (UninstallKillable.exe): where it ends itself, and with what code.
char const KillAtVariable [] = "VANTREL_KILL_AT";
unsigned const KilledExitCode = 77;
