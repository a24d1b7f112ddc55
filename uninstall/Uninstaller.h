#pragma once
// The uninstall sequence: confirmation, the remaining-projects question, then
// the removal steps in their fixed order. COM is initialised for the object's
// lifetime, around the shell calls of the steps.
#include <windows.h>

#include <string>

#include "uninstall/ShortcutFlags.h"

class Uninstaller
{
public:
    // Throws "Couldn't initialize COM" unless CoInitialize answers S_OK.
    Uninstaller ();
    ~Uninstaller ();
    Uninstaller (Uninstaller const &) = delete;
    Uninstaller & operator= (Uninstaller const &) = delete;

    // True when every removal step has run; false when the user stopped first.
    // A failing step ends the sequence with its exception.
    bool Run (HWND owner);

    ShortcutFlags const & GetShortcutFlags () const noexcept { return _shortcuts; }

    // The completion box's text, with a last line when files were left for the
    // next restart or could not be removed at all.
    std::string GetCompletionText () const;

private:
    ShortcutFlags _shortcuts;
    std::string _leftoverNote;
};

// The texts of the sequence.
extern char const CompletionText [];
extern char const ProjectsRemainText [];
