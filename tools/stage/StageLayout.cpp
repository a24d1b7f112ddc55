/*
 * Defines the fixed names of a staged installation and builds the one Layout of folders that every
 * stage, report and clear reads. The layout is made on the first GetLayout call from the default
 * folders under C:\Program Files\Quorvance, the all-users shell folders and this user's temporary
 * folder. SetFolders rebuilds it in place, so references already taken from GetLayout see the new
 * paths. The file and shortcut lists are built from that layout on each call, so they follow the
 * current program folder. Join links paths with exactly one backslash.
 */
#include "StageLayout.h"

#include <windows.h>
#include <shlobj.h>

#include <stdexcept>

namespace Stage
{
    char const MakerGroup [] = "Quorvance";
    char const MovedGroup [] = "My Tools";
    char const CanaryGroup [] = "Zerbion Editor";
    char const CanaryDesktopLink [] = "Zerbion Editor.lnk";
    char const CanaryFolder [] = "C:\\Program Files\\Zerbion Editor";

    char const MakerKey [] = "Software\\Quorvance";
    char const ProductKey [] = "Software\\Quorvance\\Vantrel";
    char const DispatcherKey [] = "Software\\Quorvance\\Dispatcher";
    char const CanaryProductKey [] = "Software\\Quorvance\\Lumen Viewer";
    char const CanaryMakerValue [] = "Licence Server";
    char const AppPathsKey [] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Vantrel.exe";
    char const CanaryAppPathsKey [] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\ZerbionEdit.exe";
    char const UninstallRoot [] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
    char const UninstallEntryName [] = "Vantrel";
    char const UninstallKey [] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vantrel";
    char const CanaryUninstallKey [] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zerbion Editor";
    char const SccKey [] = "Software\\SourceCodeControlProvider";
    char const SccInstalledKey [] = "Software\\SourceCodeControlProvider\\InstalledSCCProviders";
    char const SccProviderValue [] = "ProviderRegKey";
    char const SccProductValue [] = "Quorvance Vantrel";
    char const CanarySccValue [] = "Zerbion Source Control";

    // Loops over both views visit the 64-bit view first, then the 32-bit view.
    unsigned long const MachineViews [2] = { KEY_WOW64_64KEY, KEY_WOW64_32KEY };

    // Example: the key "Software\Quorvance" in the 32-bit view gives
    // "HKLM\Software\Wow6432Node\Quorvance". The 64-bit view, or a key that does not begin with
    // "Software\" (compared case-sensitively), gives "HKLM\" plus the key unchanged.
    std::string MachineKeyName (std::string const & key, unsigned long view)
    {
        std::string const software = "Software\\";
        if (view != KEY_WOW64_32KEY || key.compare (0, software.size (), software) != 0)
            return "HKLM\\" + key;
        return "HKLM\\" + software + "Wow6432Node\\" + key.substr (software.size ());
    }

    char const ProductClass [] = "Quorvance Vantrel";
    char const DispatcherClass [] = "Quorvance Vantrel Mail Dispatcher";

    namespace
    {
        // CSIDL_FLAG_CREATE makes the folder if it is missing. Any failure throws with the CSIDL
        // number in the message.
        std::string SpecialFolder (int csidl)
        {
            char path [MAX_PATH] = "";
            if (FAILED (::SHGetFolderPathA (nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path)))
                throw std::runtime_error ("cannot locate special folder " + std::to_string (csidl));
            return path;
        }

        // Empty arguments pick the default program and catalog folders under the base. The two
        // neighbour folders always stay under the base, even when the program folder is placed
        // elsewhere.
        Layout MakeLayout (std::string const & programFolder, std::string const & catalogFolder)
        {
            Layout l;
            l.base = "C:\\Program Files\\Quorvance";
            l.programFolder = programFolder.empty () ? Join (l.base, "Vantrel") : programFolder;
            l.catalogFolder = catalogFolder.empty () ? Join (l.base, "Catalog") : catalogFolder;
            l.neighbourFolder = Join (l.base, "Vantrel Plugins");
            l.catalogNeighbour = Join (l.base, "Catalog Backup");
            l.desktop = SpecialFolder (CSIDL_COMMON_DESKTOPDIRECTORY);
            l.startup = SpecialFolder (CSIDL_COMMON_STARTUP);
            l.programs = SpecialFolder (CSIDL_COMMON_PROGRAMS);
            char temp [MAX_PATH + 1] = "";
            // The buffer holds MAX_PATH + 1 characters. A return of 0 is a failure, and a return
            // above MAX_PATH is the size the path would need, so both throw.
            DWORD len = ::GetTempPathA (sizeof (temp), temp);
            if (len == 0 || len > MAX_PATH)
                throw std::runtime_error ("cannot locate the temporary folder");
            l.tempFolder = temp;
            // Drops the trailing backslash GetTempPathA returns, so Join adds exactly one.
            if (!l.tempFolder.empty () && l.tempFolder.back () == '\\')
                l.tempFolder.pop_back ();
            return l;
        }
    }

    namespace
    {
        Layout & CurrentLayout ()
        {
            // Built on the first call, so the shell folders and the temp path are looked up only
            // then. If building throws, the static is left uninitialised and the next call tries
            // again.
            static Layout layout = MakeLayout ("", "");
            return layout;
        }
    }

    Layout const & GetLayout ()
    {
        return CurrentLayout ();
    }

    void SetFolders (std::string const & programFolder, std::string const & catalogFolder)
    {
        // Assigns into the same static object, so references taken earlier from GetLayout see the
        // new folders.
        CurrentLayout () = MakeLayout (programFolder, catalogFolder);
    }

    // Join("C:\A", "b") and Join("C:\A\", "b") both give "C:\A\b". An empty folder gives the name
    // alone, and a name that holds backslashes, such as "Help\index.html", is kept as given.
    std::string Join (std::string const & folder, std::string const & name)
    {
        if (folder.empty ())
            return name;
        if (folder.back () == '\\')
            return folder + name;
        return folder + "\\" + name;
    }
}

#include "uninstall/InstalledFiles.h"

namespace Stage
{
    // Placed inside the program folder, in the two neighbour folders and in the other vendor's
    // folder. This switch.bin shares its name with the catalog's file, so removing the product's
    // items must leave these behind.
    std::vector<std::string> CanaryFiles ()
    {
        Layout const & l = GetLayout ();
        return {
            Join (l.programFolder, "My Notes.txt"),
            Join (l.programFolder, "Help\\my-page.html"),
            Join (l.neighbourFolder, "plugin.dll"),
            Join (l.catalogNeighbour, "switch.bin"),
            Join (CanaryFolder, "Uninstall.exe"),
        };
    }

    // Top-level files come first, then each sub-folder's files in list order. Each name list ends
    // at a null pointer.
    std::vector<std::string> ProductFiles ()
    {
        Layout const & l = GetLayout ();
        std::vector<std::string> files;
        for (char const * const * name = ProgramFolderFiles; *name != nullptr; ++name)
            files.push_back (Join (l.programFolder, *name));
        for (InstalledSubFolder const & sub : InstalledSubFolders)
            for (char const * const * name = sub.files; *name != nullptr; ++name)
                files.push_back (Join (Join (l.programFolder, sub.name), *name));
        return files;
    }

    std::vector<std::string> ProductSubFolders ()
    {
        Layout const & l = GetLayout ();
        std::vector<std::string> folders;
        for (InstalledSubFolder const & sub : InstalledSubFolders)
            folders.push_back (Join (l.programFolder, sub.name));
        return folders;
    }
}

namespace Stage
{
    // Seven shortcuts: two on the desktop, one in start-up and four in the program group. Only the
    // group follows moved; the desktop and start-up ones never move.
    std::vector<ShortcutItem> ProductShortcuts (bool moved)
    {
        Layout const & l = GetLayout ();
        std::string const exe = Join (l.programFolder, "Vantrel.exe");
        std::string const dispatcher = Join (l.programFolder, "Dispatcher.exe");
        std::string const group = Join (l.programs, moved ? MovedGroup : MakerGroup);
        return {
            { Join (l.desktop, "Vantrel.lnk"), exe, "" },
            { Join (l.desktop, "Vantrel Inbox.lnk"), exe, "/inbox" },
            { Join (l.startup, "Dispatcher.lnk"), dispatcher, "" },
            { Join (group, "Vantrel.lnk"), exe, "" },
            { Join (group, "Vantrel Help.lnk"), Join (l.programFolder, "Help\\index.html"), "" },
            { Join (group, "Dispatcher.lnk"), dispatcher, "" },
            { Join (group, "Uninstall.lnk"), Join (l.programFolder, "Uninstall.exe"), "" },
        };
    }

    std::vector<ShortcutItem> CanaryShortcuts (bool moved)
    {
        Layout const & l = GetLayout ();
        std::string const group = Join (l.programs, CanaryGroup);
        std::vector<ShortcutItem> links = {
            { Join (group, "Uninstall.lnk"), Join (CanaryFolder, "Uninstall.exe"), "" },
            { Join (group, "Dispatcher.lnk"), Join (CanaryFolder, "Dispatcher.exe"), "" },
            { Join (l.desktop, CanaryDesktopLink), Join (CanaryFolder, "ZerbionEdit.exe"), "" },
        };
        // Only the unmoved maker group gets the Lumen Viewer link, so that group still holds a
        // foreign item after the product's four are gone.
        if (!moved)
            links.push_back ({ Join (Join (l.programs, MakerGroup), "Lumen Viewer.lnk"),
                               "C:\\Program Files\\Quorvance\\Lumen\\Lumen.exe", "" });
        return links;
    }
}
