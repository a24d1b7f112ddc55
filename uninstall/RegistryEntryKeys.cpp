#include "uninstall/RegistryEntryKeys.h"

char const AppPathsKey::EntryName [] = "Vantrel.exe";
char const UninstallEntryKey::EntryName [] = "Vantrel";

AppPathsKey::AppPathsKey ()
    : _software (_root, "Software"),
      _microsoft (_software, "Microsoft"),
      _windows (_microsoft, "Windows"),
      _currentVersion (_windows, "CurrentVersion"),
      _appPaths (_currentVersion, "App Paths"),
      _entry (_appPaths, EntryName)
{
}

UninstallEntryKey::UninstallEntryKey ()
    : _software (_root, "Software"),
      _microsoft (_software, "Microsoft"),
      _windows (_microsoft, "Windows"),
      _currentVersion (_windows, "CurrentVersion"),
      _uninstall (_currentVersion, "Uninstall"),
      _entry (_uninstall, EntryName)
{
}

SccProviderKey::SccProviderKey ()
    : _software (_root, "Software"),
      _provider (_software, "SourceCodeControlProvider")
{
}
