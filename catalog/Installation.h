#pragma once
// Which installation a run removes: the one whose recorded program folder is
// the folder of the running Uninstall.exe. The records of any other folder are
// never followed, however they got into the registry: the per-user hive and
// its values belong to every program the user runs, and a key there may name
// any folder at all.
//
// A product key (Software\Quorvance\Vantrel) names the program folder in its
// "ProgramPath" and the catalog folder in its "CatalogPath"; it may lie in
// HKEY_CURRENT_USER or in either view of HKEY_LOCAL_MACHINE. When none of them
// names the folder any more (an uninstall cut short after it removed the keys),
// the product's Uninstall entry still may, in its "InstallLocation" or its
// "UninstallString": that installation has no catalog left to look at.
#include <windows.h>

#include <string>
#include <vector>

struct Installation
{
    bool found = false;
    bool perUser = false;           // the product key is HKEY_CURRENT_USER's
    bool hasProductKey = false;     // false: only the Uninstall entry names the folder
    // The view of HKEY_LOCAL_MACHINE that holds the installation's machine-wide
    // entries: KEY_WOW64_32KEY or KEY_WOW64_64KEY.
    REGSAM view = KEY_WOW64_64KEY;
    // Set when the machine key of the other view names the same folder as well.
    bool otherViewNamesFolder = false;
    // Set when the product's Uninstall entry names the folder.
    bool entryNamesFolder = false;
    std::string programFolder;      // canonical; the folder the installation was looked for in
    std::string catalogFolder;      // canonical; empty when none is recorded, or not as an absolute path
};

// Where a product key or an Uninstall entry was read, in the order in which
// they are considered.
enum class RecordPlace { Machine32, Machine64, CurrentUser };

// What one product key records, each path canonical; a path that is missing,
// unreadable or not absolute is empty.
struct ProductKeyRecord
{
    RecordPlace place;
    std::string programFolder;
    std::string catalogFolder;
};

// The folder an Uninstall entry names, canonical; empty when it names none.
struct UninstallEntryRecord
{
    RecordPlace place;              // Machine32 or Machine64
    std::string folder;
};

// Pure: the choice among what the registry records. The machine's keys come
// before the user's: a per-machine installation is never read from a hive that
// every program of the user can write. When both machine views name the
// folder, the 32-bit one is taken, where the product's 32-bit installer
// writes. fallbackView is the view for an installation whose machine-wide
// entries say nothing about the folder.
Installation ChooseInstallation (std::string const & folder, std::vector<ProductKeyRecord> const & keys,
                                 std::vector<UninstallEntryRecord> const & entries, REGSAM fallbackView);

// Pure: the program an Uninstall entry's command line starts: the quoted first
// token, or, unquoted, the text up to and including the first ".exe".
std::string CommandProgram (std::string const & command);

// Reads every record and chooses for the given folder. Never throws, running
// out of memory aside.
Installation FindInstallation (std::string const & folder);

// The installation of this run, decided once per process for the folder of
// the running program.
Installation const & GetInstallation ();

// The folder of the running program, canonical.
std::string RunningProgramFolder ();

// Test seam: the tests run the removal steps inside test programs that live
// elsewhere. The installation is then looked for in this folder instead of the
// running program's, and decided again at the next call. Empty: the running
// program's folder again.
void SetRunningFolderForTest (std::string const & folder);
