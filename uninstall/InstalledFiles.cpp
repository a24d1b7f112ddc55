/*
 * Defines the name lists of the installed files and the table that ties each sub-folder name to
 * its list. Each list ends with nullptr, which is how its readers find its length, so the counts
 * noted beside the declarations must be kept in step when a name is added or removed. The order of
 * each list is the order in which its files are removed.
 */
#include "uninstall/InstalledFiles.h"

char const HelpFolderName [] = "Help";
char const TutorialFolderName [] = "Tutorial";
char const ImagesFolderName [] = "Images";
// The same name also appears in ProgramFolderFiles; the leftover search compares against this
// constant to skip the uninstaller's own file.
char const UninstallerFileName [] = "Uninstall.exe";

// Main program, comparison tool, dispatcher, uninstaller, source-control
// integration with its registry script, unpacker, icon, release notes.
char const * const ProgramFolderFiles [] =
{
    "Vantrel.exe", "VantrelDiff.exe", "Dispatcher.exe", "Uninstall.exe", "VantrelScc.dll",
    "VantrelScc.reg", "Unpack.exe", "Vantrel.ico", "ReleaseNotes.txt",
    nullptr
};

// The help pages.
char const * const HelpFiles [] =
{
    "index.html", "contents.html", "getting-started.html", "projects.html", "membership.html",
    "checkout.html", "checkin.html", "history.html", "merging.html", "dispatcher.html",
    "options.html", "troubleshooting.html", "glossary.html",
    nullptr
};

// The tutorial pages.
char const * const TutorialFiles [] =
{
    "tutorial.html", "create-project.html", "join-project.html", "edit-files.html",
    "checkin-changes.html", "resolve-conflicts.html",
    nullptr
};

// Pictures of the help and tutorial pages, and their style sheet.
char const * const ImageFiles [] =
{
    "logo.gif", "banner.gif", "bullet.gif", "note.gif", "tip.gif", "warning.gif", "prev.gif",
    "next.gif", "up.gif", "home.gif", "blank.gif", "rule.gif", "fig01.gif", "fig02.gif",
    "fig03.gif", "fig04.gif", "fig05.gif", "fig06.gif", "fig07.gif", "fig08.gif", "fig09.gif",
    "fig10.gif", "fig11.gif", "fig12.gif", "fig13.gif", "fig14.gif", "fig15.gif", "fig16.gif",
    "fig17.gif", "fig18.gif", "fig19.gif", "fig20.gif", "fig21.gif", "fig22.gif", "fig23.gif",
    "fig24.gif", "fig25.gif", "fig26.gif", "fig27.gif", "fig28.gif", "fig29.gif", "fig30.gif",
    "fig31.gif", "fig32.gif", "fig33.gif", "fig34.gif", "fig35.gif", "fig36.gif", "fig37.gif",
    "fig38.gif", "fig39.gif", "fig40.gif", "help.css",
    nullptr
};

// The array size fixes three entries; each pairs a folder name with the nullptr-ended list of
// files that are removed from that folder.
InstalledSubFolder const InstalledSubFolders [3] =
{
    { HelpFolderName, HelpFiles },
    { TutorialFolderName, TutorialFiles },
    { ImagesFolderName, ImageFiles },
};
