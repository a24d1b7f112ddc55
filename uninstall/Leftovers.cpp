#include "uninstall/Leftovers.h"

#include <windows.h>

#include <cstring>

#include "catalog/ProductLocations.h"
#include "errors/Exception.h"
#include "platform/File.h"
#include "platform/FileIter.h"
#include "platform/FilePath.h"
#include "uninstall/InstalledFiles.h"

char const LeftoversScheduledText [] =
    "Some files were in use. They will be removed when you restart your computer.";
char const LeftoversRefusedText [] = "Some files could not be removed. They are in ";

namespace
{
    bool IsDotEntry (char const * name)
    {
        return std::strcmp (name, ".") == 0 || std::strcmp (name, "..") == 0;
    }

    bool IsNamed (char const * name, char const * const * names)
    {
        for (; *names != nullptr; ++names)
        {
            if (::lstrcmpiA (name, *names) == 0)
                return true;
        }
        return false;
    }

    // Every entry of the folder is a file of the list or a sub-folder of the other list.
    bool HoldsOnly (FilePath folder, char const * const * files, std::vector<char const *> const & subFolders)
    {
        for (FileIter it (folder.GetAllFilesPath ()); !it.AtEnd (); it.Advance ())
        {
            char const * name = it.GetName ();
            if (IsDotEntry (name))
                continue;
            bool ours = false;
            if (it.IsFolder ())
            {
                for (char const * sub : subFolders)
                    ours = ours || ::lstrcmpiA (name, sub) == 0;
            }
            else
            {
                ours = IsNamed (name, files);
            }
            if (!ours)
                return false;
        }
        return true;
    }

    void AddListedFiles (FilePath & folder, char const * const * names, Leftovers & left)
    {
        for (; *names != nullptr; ++names)
        {
            // The uninstaller's own file goes later, by the clone.
            if (::lstrcmpiA (*names, UninstallerFileName) == 0)
                continue;
            char const * path = folder.GetFilePath (*names);
            if (File::Exists (path))
                left.files.push_back (path);
        }
    }

    void AddTree (FilePath & folder, Leftovers & left)
    {
        for (FileIter it (folder.GetAllFilesPath ()); !it.AtEnd (); it.Advance ())
        {
            char const * name = it.GetName ();
            if (IsDotEntry (name))
                continue;
            if (it.IsFolder ())
            {
                folder.DirDown (name);
                AddTree (folder, left);
                folder.DirUp ();
            }
            else
            {
                left.files.push_back (folder.GetFilePath (name));
            }
        }
        left.folders.push_back (folder.GetDir ());
    }
}

Leftovers FindProgramLeftovers (std::string const & programPath)
{
    Leftovers left;
    FilePath folder (programPath);
    if (folder.IsEmpty () || !File::Exists (folder.GetDir ()))
        return left;
    left.root = folder.GetDir ();
    AddListedFiles (folder, ProgramFolderFiles, left);
    std::vector<char const *> scheduledSubFolders;
    for (InstalledSubFolder const & sub : InstalledSubFolders)
    {
        folder.DirDown (sub.name);
        if (File::Exists (folder.GetDir ()))
        {
            AddListedFiles (folder, sub.files, left);
            // A sub-folder with anything else in it is not the uninstall's to remove.
            if (HoldsOnly (folder, sub.files, {}))
            {
                left.folders.push_back (folder.GetDir ());
                scheduledSubFolders.push_back (sub.name);
            }
        }
        folder.DirUp ();
    }
    // With nothing left over, the clone removes the folder once it has deleted the uninstaller.
    if (!left.IsEmpty () && HoldsOnly (folder, ProgramFolderFiles, scheduledSubFolders))
        left.folders.push_back (folder.GetDir ());
    return left;
}

Leftovers FindCatalogLeftovers (std::string const & catalogPath)
{
    Leftovers left;
    FilePath folder (catalogPath);
    if (folder.IsEmpty () || !File::Exists (folder.GetDir ()))
        return left;
    left.root = folder.GetDir ();
    AddTree (folder, left);
    return left;
}

bool ScheduleAtRestart (Leftovers const & leftovers) noexcept
{
    for (std::string const & file : leftovers.files)
    {
        if (!File::DeleteAtRestart (file.c_str ()))
            return false;
    }
    // Only an empty folder is removed at restart: each goes after its contents.
    for (std::string const & folder : leftovers.folders)
    {
        if (!File::DeleteAtRestart (folder.c_str ()))
            return false;
    }
    return true;
}

std::string LeftoverNote (bool scheduled, std::vector<std::string> const & refusedRoots)
{
    std::string note;
    for (std::string const & root : refusedRoots)
    {
        if (!note.empty ())
            note += '\n';
        note += LeftoversRefusedText + root + ".";
    }
    if (note.empty () && scheduled)
        note = LeftoversScheduledText;
    return note;
}

std::string ScheduleLeftovers () noexcept
{
    try
    {
        using Finder = Leftovers (*) (std::string const &);
        struct Root
        {
            std::string path;
            Finder find;
        };
        Root const roots [] = { { GetProgramPath (), FindProgramLeftovers },
                                { GetCatalogPath (), FindCatalogLeftovers } };
        bool scheduled = false;
        std::vector<std::string> refused;
        for (Root const & root : roots)
        {
            try
            {
                Leftovers left = root.find (root.path);
                if (left.IsEmpty ())
                    continue;
                if (ScheduleAtRestart (left))
                    scheduled = true;
                else
                    refused.push_back (left.root);
            }
            catch (Win::Exception)
            {
                // A folder that cannot even be listed still holds what it held.
                ::SetLastError (0);
                FilePath folder (root.path);
                refused.push_back (folder.GetDir ());
            }
        }
        return LeftoverNote (scheduled, refused);
    }
    catch (...)
    {
        ::SetLastError (0);
        return std::string ();
    }
}
