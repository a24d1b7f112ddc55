#pragma once
// What the product's installer puts into the program folder and its three
// sub-folders. The one list both for installing (test staging) and removing.
// Each list is null-terminated and kept in the order in which it is removed.

extern char const * const ProgramFolderFiles [];   // 9 names
extern char const * const HelpFiles [];            // 13 names
extern char const * const TutorialFiles [];        // 6 names
extern char const * const ImageFiles [];           // 53 names

extern char const HelpFolderName [];               // "Help"
extern char const TutorialFolderName [];           // "Tutorial"
extern char const ImagesFolderName [];             // "Images"
// The uninstaller's own file: never removed by the file step.
extern char const UninstallerFileName [];          // "Uninstall.exe"

// A sub-folder of the program folder with the files installed into it.
struct InstalledSubFolder
{
    char const * name;
    char const * const * files;
};
// Help, Tutorial, Images, in the order in which they are removed.
extern InstalledSubFolder const InstalledSubFolders [3];
