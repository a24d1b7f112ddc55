#pragma once
// What the uninstaller shows, written out once for the tests that drive it.
namespace TestKit
{
    char const UninstallerCaption [] = "Vantrel Uninstaller";
    char const CompletionText [] =
        "Deinstallation completed.\n\nVantrel has been succesfully removed from your computer.";
    // The completion box's added last line, after an empty one.
    char const InUseLine [] = "Some files were in use. They will be removed when you restart your computer.";
    char const NotRemovedLine [] = "Some files could not be removed. They are in ";   // + folder + "."
    char const CatalogInUseText [] =
        "Another program is using the Vantrel project catalog.\n\n"
        "Please close Vantrel and choose Retry. Choose Cancel to stop the uninstall; nothing has been removed.";
    char const ElevationImpossibleText [] =
        "Vantrel is installed for all users of this computer: only an administrator can remove it.\n\n"
        "The uninstaller was started again with administrator rights requested, but the system did not "
        "grant them. Nothing has been removed.";
    // The completion box when something remains: this, one line per item (at
    // most five, then "and N more."), an empty line and StaysListedLine.
    char const NotCompletedText [] = "Deinstallation not completed.\n\nThese items of Vantrel could not be removed:";
    char const StaysListedLine [] = "Vantrel stays in the list of installed programs: run its uninstall again to finish.";
    // The question about a catalog that cannot be read: this, the failure's own
    // lines, an empty line and UnreadableCatalogQuestion.
    char const UnreadableCatalogText [] = "The project catalog of Vantrel cannot be read:";
    char const UnreadableCatalogQuestion [] =
        "Whether projects are still registered in it cannot be checked.\n"
        "The uninstall will remove the catalog with all information about its projects.\n\n"
        "Do you want to continue the Vantrel uninstall ?";
    // The box of a program folder that is no installation: this, the folder, NothingRemovedLine.
    char const NotInstalledText [] = "Vantrel is not installed in the folder of this uninstaller:\n";
    char const NothingRemovedLine [] = "\n\nNothing has been removed.";
    // The box of a command line that is not understood: "Unknown option: <arg>", an empty line, this.
    char const CommandLineUsageText [] =
        "Usage: Uninstall.exe [/quiet] [/force] [/log <file>] [/norestart]\n\n"
        "/quiet\tremove Vantrel without any window or question\n"
        "/force\tgo on although projects are still registered in the catalog\n"
        "/log <file>\twrite what is done, item by item, to the file\n"
        "/norestart\taccepted; the uninstaller never restarts the computer";
    char const ProjectsText [] =
        "There are still projects from which you have not defected.\n"
        "The uninstall will remove all information about those projects.\n\n"
        "If you want to notify other Vantrel project members, quit the uninstall now\n"
        "and start Vantrel, visit all projects and defect from each one of them.\n\n"
        "Do you want to continue the Vantrel uninstall ?";
}
