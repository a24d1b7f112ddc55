#pragma once
// The uninstall sequence: confirmation, the remaining-projects question, then
// the removal steps in their fixed order. COM is initialised for the object's
// lifetime, around the shell calls of the steps.
#include <windows.h>

#include <string>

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

    ShortcutFlags const & GetShortcutFlags () const noexcept { return _shortcuts; }
    RemovalRecord const & GetRecord () const noexcept { return _record; }

    // The completion box's text, read from the record.
    std::string GetCompletionText () const;

private:
    // The questions before anything is removed: live projects in the catalog,
    // or a catalog that cannot be read. False when the user answered No.
    bool ConfirmCatalog ();
    // Everything from the clone's start to the Uninstall entry.
    void RemoveAll (HWND owner);

    ShortcutFlags _shortcuts;
    RemovalRecord _record;
};

// The texts of the sequence.
extern char const ProjectsRemainText [];
// The question about a catalog that cannot be read: this, the failure's own
// lines, then the lines of UnreadableCatalogQuestion.
extern char const UnreadableCatalogText [];
extern char const UnreadableCatalogQuestion [];
