/*
 * Finds which installation the running uninstaller belongs to. It reads the product keys from both
 * machine views and from the current user, and the Uninstall entries from both machine views.
 * Every path is turned into its canonical absolute form, or into empty. ChooseInstallation then
 * keeps only records that name the requested folder. The result is decided once per process, and
 * the test seam can reset it.
 */
#include "catalog/Installation.h"

#include "catalog/KeyChain.h"
#include "catalog/MachineView.h"
#include "platform/AnsiText.h"
#include "platform/FilePath.h"
#include "platform/PathName.h"
#include "platform/PathShape.h"

namespace
{
    char const LocalMachine [] = "HKEY_LOCAL_MACHINE";
    char const CurrentUser [] = "HKEY_CURRENT_USER";

    bool g_decided = false;
    Installation g_installation;
    std::string g_folderForTest;

    REGSAM ViewOf (RecordPlace place)
    {
        // Any place other than Machine32, CurrentUser included, maps to the 64-bit view.
        return place == RecordPlace::Machine32 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;
    }

    // The canonical form of an absolute path; empty for anything else, so that
    // a relative text never names a folder (it would depend on whatever the
    // current folder happens to be).
    std::string AbsoluteCanonical (std::string const & path)
    {
        if (path.empty () || !IsAbsolutePath (path.c_str ()))
            return std::string ();
        return CanonicalPath (path.c_str ());
    }

    // The folder part of a program's path; a drive root keeps its separator.
    std::string FolderOf (std::string const & program)
    {
        // Examples: "C:\P\U.exe" gives "C:\P", "C:\U.exe" gives "C:\" because the cut is at index
        // 2 after a drive letter, and a name with no separator gives an empty string.
        std::string::size_type cut = program.find_last_of ("\\/");
        if (cut == std::string::npos)
            return std::string ();
        if (cut == 2 && program [1] == ':')
            return program.substr (0, 3);
        return program.substr (0, cut);
    }

    bool Names (std::string const & recorded, std::string const & folder)
    {
        // An empty record never matches, so a missing or relative value can't name any folder.
        return !recorded.empty () && IsSamePath (recorded, folder);
    }

    void ReadProductKey (RegistryRoot const & root, RecordPlace place, std::vector<ProductKeyRecord> & keys)
    {
        KeyChain chain (root, { "Software", "Quorvance", "Vantrel" });
        if (!chain.Exists ())
            return;
        // A record is added whenever the key exists, even if both paths come back empty.
        keys.push_back ({ place, AbsoluteCanonical (chain.ReadString ("ProgramPath")),
                          AbsoluteCanonical (chain.ReadString ("CatalogPath")) });
    }

    void ReadUninstallEntry (RecordPlace place, std::vector<UninstallEntryRecord> & entries)
    {
        RegistryRoot root (HKEY_LOCAL_MACHINE, LocalMachine, ViewOf (place));
        KeyChain chain (root, { "Software", "Microsoft", "Windows", "CurrentVersion", "Uninstall", "Vantrel" });
        if (!chain.Exists ())
            return;
        entries.push_back ({ place, AbsoluteCanonical (chain.ReadString ("InstallLocation")) });
        // One Uninstall entry adds two records for the same place: its install location and the
        // folder of the program in its uninstall command.
        entries.push_back ({ place, AbsoluteCanonical (FolderOf (CommandProgram (chain.ReadString ("UninstallString")))) });
    }

    bool IsMachine (RecordPlace place)
    {
        return place != RecordPlace::CurrentUser;
    }
}

Installation ChooseInstallation (std::string const & folder, std::vector<ProductKeyRecord> const & keys,
                                 std::vector<UninstallEntryRecord> const & entries, REGSAM fallbackView)
{
    Installation result;
    result.programFolder = folder;
    result.view = fallbackView;
    if (folder.empty ())
        return result;
    ProductKeyRecord const * chosen = nullptr;
    // Machine32 is visited first, so a 32-bit key that names the folder wins over the other two.
    for (RecordPlace place : { RecordPlace::Machine32, RecordPlace::Machine64, RecordPlace::CurrentUser })
    {
        for (ProductKeyRecord const & key : keys)
        {
            if (key.place != place || !Names (key.programFolder, folder))
                continue;
            // A later match only raises otherViewNamesFolder, and only when it is the other
            // machine view. A second match in the same place, or from the user's key, changes
            // nothing.
            if (chosen == nullptr)
                chosen = &key;
            else if (IsMachine (chosen->place) && IsMachine (place) && chosen->place != place)
                result.otherViewNamesFolder = true;
        }
    }
    UninstallEntryRecord const * entry = nullptr;
    for (RecordPlace place : { RecordPlace::Machine32, RecordPlace::Machine64 })
    {
        for (UninstallEntryRecord const & candidate : entries)
        {
            // The first matching entry is kept, 32-bit view before 64-bit.
            if (entry == nullptr && candidate.place == place && Names (candidate.folder, folder))
                entry = &candidate;
        }
    }
    result.entryNamesFolder = entry != nullptr;
    if (chosen != nullptr)
    {
        result.found = true;
        result.hasProductKey = true;
        result.perUser = !IsMachine (chosen->place);
        result.catalogFolder = chosen->catalogFolder;
        // A machine key sets the view. A per-user key takes its view from the matching entry, and
        // without one keeps fallbackView.
        if (IsMachine (chosen->place))
            result.view = ViewOf (chosen->place);
        else if (entry != nullptr)
            result.view = ViewOf (entry->place);
    }
    else if (entry != nullptr)
    {
        result.found = true;
        result.view = ViewOf (entry->place);
    }
    return result;
}

std::string CommandProgram (std::string const & command)
{
    std::string::size_type start = command.find_first_not_of (" \t");
    if (start == std::string::npos)
        return std::string ();
    if (command [start] == '"')
    {
        std::string::size_type end = command.find ('"', start + 1);
        if (end == std::string::npos)
            return std::string ();
        // Example: "\"C:\A B\U.exe\" /x" gives "C:\A B\U.exe". A quote that is never closed gives
        // an empty string.
        return command.substr (start + 1, end - start - 1);
    }
    // Unquoted, a path may hold blanks: it runs up to its program's extension.
    for (std::string::size_type at = start; at + 4 <= command.size (); ++at)
    {
        // OR-ing with 0x20 folds upper case to lower, so ".EXE" matches too. A match must end the
        // text or be followed by a blank. For example, "C:\A B\U.exe /x" gives "C:\A B\U.exe".
        if (command [at] == '.' && (command [at + 1] | 0x20) == 'e' && (command [at + 2] | 0x20) == 'x' &&
            (command [at + 3] | 0x20) == 'e' && (at + 4 == command.size () || command [at + 4] == ' '))
            return command.substr (start, at + 4 - start);
    }
    // With no ".exe", the result runs to the first blank or tab, or to the end of the text when
    // there is none.
    return command.substr (start, command.find_first_of (" \t", start) - start);
}

Installation FindInstallation (std::string const & folder)
{
    // A drive given as "C:" means its root here, never the drive's current folder.
    std::string text = folder;
    if (text.size () == 2 && text [1] == ':')
        text += '\\';
    std::vector<ProductKeyRecord> keys;
    std::vector<UninstallEntryRecord> entries;
    for (RecordPlace place : { RecordPlace::Machine32, RecordPlace::Machine64 })
    {
        ReadProductKey (RegistryRoot (HKEY_LOCAL_MACHINE, LocalMachine, ViewOf (place)), place, keys);
        ReadUninstallEntry (place, entries);
    }
    // The user's key is read last, so it is the last record a place can match.
    ReadProductKey (RegistryRoot (HKEY_CURRENT_USER, CurrentUser), RecordPlace::CurrentUser, keys);
    Installation found = ChooseInstallation (AbsoluteCanonical (text), keys, entries, DefaultMachineView ());
    ::SetLastError (0);
    return found;
}

std::string RunningProgramFolder ()
{
    // The wide call: a folder of MAX_PATH characters takes up to three times as
    // many bytes under a UTF-8 code page.
    std::vector<wchar_t> path (32768, L'\0');
    DWORD len = ::GetModuleFileNameW (nullptr, path.data (), static_cast<DWORD> (path.size ()));
    // A length equal to the buffer size means the path was cut short, so no folder is returned.
    if (len == 0 || len >= path.size ())
        return std::string ();
    path [len] = L'\0';
    return AbsoluteCanonical (FolderOf (ToAnsi (path.data ())));
}

Installation const & GetInstallation ()
{
    if (!g_decided)
    {
        // The test folder, when set, replaces the running program's folder.
        g_installation = FindInstallation (g_folderForTest.empty () ? RunningProgramFolder () : g_folderForTest);
        g_decided = true;
    }
    return g_installation;
}

void SetRunningFolderForTest (std::string const & folder)
{
    g_folderForTest = folder;
    // Clearing g_decided makes the next GetInstallation look again.
    g_decided = false;
}
