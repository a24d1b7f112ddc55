#include "uninstall/RegistryEntryKeys.h"

namespace
{
    char const LocalMachine [] = "HKEY_LOCAL_MACHINE";
}

char const AppPathsKey::EntryName [] = "Vantrel.exe";
char const UninstallEntryKey::EntryName [] = "Vantrel";

AppPathsKey::AppPathsKey ()
    : _root (HKEY_LOCAL_MACHINE, LocalMachine),
      _software (_root, "Software"),
      _microsoft (_software, "Microsoft"),
      _windows (_microsoft, "Windows"),
      _currentVersion (_windows, "CurrentVersion"),
      _appPaths (_currentVersion, "App Paths"),
      _entry (_appPaths, EntryName)
{
}

UninstallEntryKey::UninstallEntryKey ()
    : _root (HKEY_LOCAL_MACHINE, LocalMachine),
      _software (_root, "Software"),
      _microsoft (_software, "Microsoft"),
      _windows (_microsoft, "Windows"),
      _currentVersion (_windows, "CurrentVersion"),
      _uninstall (_currentVersion, "Uninstall"),
      _entry (_uninstall, EntryName)
{
}

SccProviderKey::SccProviderKey ()
    : _root (HKEY_LOCAL_MACHINE, LocalMachine),
      _software (_root, "Software"),
      _provider (_software, "SourceCodeControlProvider")
{
}
