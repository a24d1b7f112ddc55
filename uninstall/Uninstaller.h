#pragma once
// The uninstall sequence: confirmation, the remaining-projects question, then
// the removal steps in their fixed order. COM is initialised for the object's
// lifetime, around the shell calls of the steps.
#include <windows.h>

#include <string>

#include "uninstall/ExitCode.h"
#include "uninstall/RemovalRecord.h"
#include "uninstall/ShortcutFlags.h"

class Uninstaller
{
public:
    // Throws "Couldn't initialize COM" unless CoInitialize answers S_OK.
    Uninstaller ();
    ~Uninstaller ();
    Uninstaller (Uninstaller const &) = delete;
    Uninstaller & operator= (Uninstaller const &) = delete;

    // True when every removal step has run; false when nothing was removed: the
    // user stopped first, or this program's folder is no installation (a box
    // said so). A failure that ends the sequence leaves with its exception.
    bool Run (HWND owner);
    // The same without the confirmation dialog, for a run without windows:
    // the questions go to the reporter, which answers them.
    bool RunUnattended ();
    // How the last run ended; Failed while it has not ended, or when a failure ended it.
    RunEnd GetEnd () const noexcept { return _end; }

    ShortcutFlags const & GetShortcutFlags () const noexcept { return _shortcuts; }
    RemovalRecord const & GetRecord () const noexcept { return _record; }

    // The completion box's text, read from the record.
    std::string GetCompletionText () const;

private:
    // The installation of this program's folder; a box when there is none.
    bool IsInstalled ();
    // Everything after the confirmation.
    bool RunConfirmed (HWND owner);
    // The questions before anything is removed: live projects in the catalog,
    // or a catalog that cannot be read. False, with the end set, when the
    // user answered No or the catalog stayed in use.
    bool ConfirmCatalog ();
    // Everything from the clone's start to the Uninstall entry.
    void RemoveAll (HWND owner);

    ShortcutFlags _shortcuts;
    RemovalRecord _record;
    RunEnd _end = RunEnd::Failed;
};

// The texts of the sequence.
extern char const ProjectsRemainText [];
// The question about a catalog that cannot be read: this, the failure's own
// lines, then the lines of UnreadableCatalogQuestion.
extern char const UnreadableCatalogText [];
extern char const UnreadableCatalogQuestion [];
