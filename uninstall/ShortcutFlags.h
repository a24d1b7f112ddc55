#pragma once
// Which of the program-group shortcuts have been found (and their deletion
// tried) in the Programs tree. Kept by the uninstall sequence; only the
// shortcut step reads and sets them.
struct ShortcutFlags
{
    bool mainProgram = false;   // "Vantrel.lnk"
    bool help = false;          // "Vantrel Help.lnk"
    bool dispatcher = false;    // "Dispatcher.lnk"
    bool uninstaller = false;   // "Uninstall.lnk"

    bool AllFound () const { return mainProgram && help && dispatcher && uninstaller; }
};
