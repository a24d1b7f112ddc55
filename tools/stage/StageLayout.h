#pragma once
// Where a staged installation lives: the folders, the shortcut folders, the
// registry keys and the names of the foreign items (canaries) placed beside it.
// Paths only; no system call here except the lookups of the special folders.
#include <string>

namespace Stage
{
    struct Layout
    {
        std::string base;            // C:\Program Files\Quorvance
        std::string programFolder;   // base\Vantrel
        std::string catalogFolder;   // base\Catalog
        std::string neighbourFolder; // base\Vantrel Plugins (a canary)
        std::string catalogNeighbour;// base\Catalog Backup (a canary)
        std::string desktop;         // the all-users desktop
        std::string startup;         // the all-users start-up group
        std::string programs;        // the all-users Start-menu programs
        std::string tempFolder;      // this user's temporary folder
    };

    // The one layout every stage, report and clear works on.
    Layout const & GetLayout ();
    // Another program folder and catalog folder (empty: the standard ones), for
    // installations whose folder names are not the installer's defaults. The
    // layout is made again, the temporary folder read again from TMP/TEMP.
    void SetFolders (std::string const & programFolder, std::string const & catalogFolder);

    std::string Join (std::string const & folder, std::string const & name);

    // Program-group names and the foreign vendor's items.
    extern char const MakerGroup [];        // "Quorvance"
    extern char const MovedGroup [];        // where a user moved the four shortcuts
    extern char const CanaryGroup [];       // another vendor's program group
    extern char const CanaryDesktopLink [];
    extern char const CanaryFolder [];      // the other vendor's program folder

    // Registry names.
    extern char const MakerKey [];          // Software\Quorvance
    extern char const ProductKey [];        // Software\Quorvance\Vantrel
    extern char const DispatcherKey [];     // Software\Quorvance\Dispatcher
    extern char const CanaryProductKey [];  // Software\Quorvance\Lumen Viewer
    extern char const CanaryMakerValue [];  // a value in Software\Quorvance
    extern char const AppPathsKey [];       // ...\App Paths\Vantrel.exe
    extern char const CanaryAppPathsKey [];
    extern char const UninstallRoot [];     // ...\CurrentVersion\Uninstall
    extern char const UninstallEntryName [];// "Vantrel"
    extern char const UninstallKey [];      // UninstallRoot\Vantrel
    extern char const CanaryUninstallKey [];
    extern char const SccKey [];            // Software\SourceCodeControlProvider
    extern char const SccInstalledKey [];   // SccKey\InstalledSCCProviders
    extern char const SccProviderValue [];  // "ProviderRegKey"
    extern char const SccProductValue [];   // "Quorvance Vantrel"
    extern char const CanarySccValue [];

    // Both views of HKEY_LOCAL_MACHINE\Software: KEY_WOW64_64KEY, KEY_WOW64_32KEY.
    extern unsigned long const MachineViews [2];
    // How a report names a key of HKEY_LOCAL_MACHINE in a view: the 32-bit view's
    // keys as the 64-bit view shows them, under Software\Wow6432Node.
    std::string MachineKeyName (std::string const & key, unsigned long view);

    extern char const ProductClass [];      // window class of the product
    extern char const DispatcherClass [];   // window class of the mail dispatcher
}

#include <vector>

namespace Stage
{
    // Full paths of the foreign files placed beside the product's.
    std::vector<std::string> CanaryFiles ();
    // Full paths of every file the installer puts into the program folder, in list order.
    std::vector<std::string> ProductFiles ();
    // The program folder's three sub-folders.
    std::vector<std::string> ProductSubFolders ();
}

namespace Stage
{
    struct ShortcutItem
    {
        std::string path;     // the .lnk file
        std::string target;   // what it starts
        std::string args;
    };
    // The installer's shortcuts: desktop, start-up, and the program group
    // (in "Quorvance", or in the moved group when moved is true).
    std::vector<ShortcutItem> ProductShortcuts (bool moved);
    // Another vendor's shortcuts, and one more of the maker's in its group when it is not moved.
    std::vector<ShortcutItem> CanaryShortcuts (bool moved);
}
