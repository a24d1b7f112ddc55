#include "uninstall/Leftovers.h"

#include <windows.h>

#include "catalog/ProductLocations.h"
#include "errors/Exception.h"
#include "platform/DeletionTarget.h"
#include "platform/File.h"
#include "platform/FileIter.h"
#include "platform/FilePath.h"
#include "platform/Link.h"
#include "uninstall/InstalledFiles.h"

char const LeftoversScheduledText [] =
    "Some files were in use. They will be removed when you restart your computer.";
char const LeftoversRefusedText [] = "Some files could not be removed. They are in ";

namespace
{
    bool IsNamed (char const * name, char const * const * names)
    {
        for (; *names != nullptr; ++names)
        {
            if (::lstrcmpiA (name, *names) == 0)
                return true;
        }
        return false;
    }

    // Every entry of the folder is a file of the list or a sub-folder of the other
    // list; a link never counts as either.
    bool HoldsOnly (FilePath folder, char const * const * files, std::vector<char const *> const & subFolders)
    {
        for (EntryIter it (folder.GetAllFilesPath ()); !it.AtEnd (); it.Advance ())
        {
            char const * name = it.GetName ();
            bool ours = false;
            if (it.IsLink ())
            {
                ours = false;
            }
            else if (it.IsFolder ())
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

    // Everything below folder, and folder itself unless it holds a link. True
    // when the folder can become empty.
    bool AddTree (FilePath & folder, Leftovers & left)
    {
        bool emptiable = true;
        for (EntryIter it (folder.GetAllFilesPath ()); !it.AtEnd (); it.Advance ())
        {
            char const * name = it.GetName ();
            if (it.IsLink ())
            {
                left.kept.push_back (folder.GetFilePath (name));
                emptiable = false;
            }
            else if (it.IsFolder ())
            {
                folder.DirDown (name);
                emptiable = AddTree (folder, left) && emptiable;
                folder.DirUp ();
            }
            else
            {
                left.files.push_back (folder.GetFilePath (name));
            }
        }
        if (emptiable)
            left.folders.push_back (folder.GetDir ());
        return emptiable;
    }

    // The installed folder as the deletion itself sees it: canonical, when it
    // passes the deletion's checks. False when it does not.
    bool ResolveRoot (std::string const & path, Leftovers & left)
    {
        FilePath folder (path);
        left.root = folder.GetDir ();
        std::string target;
        if (!ResolveDeletionTarget (left.root.c_str (), target))
        {
            ::SetLastError (0);
            return false;
        }
        left.root = target;
        return true;
    }

    // Nothing of a folder that failed the checks may go at the restart.
    void KeepAll (Leftovers & left)
    {
        left.kept.insert (left.kept.end (), left.files.begin (), left.files.end ());
        left.files.clear ();
        left.folders.clear ();
    }
}

Leftovers FindProgramLeftovers (std::string const & programPath)
{
    Leftovers left;
    FilePath given (programPath);
    if (given.IsEmpty () || !File::Exists (given.GetDir ()))
        return left;
    bool const allowed = ResolveRoot (programPath, left);
    FilePath folder (left.root);
    AddListedFiles (folder, ProgramFolderFiles, left);
    std::vector<char const *> scheduledSubFolders;
    for (InstalledSubFolder const & sub : InstalledSubFolders)
    {
        folder.DirDown (sub.name);
        if (IsLink (folder.GetDir ()))
        {
            left.kept.push_back (folder.GetDir ());
        }
        else if (File::Exists (folder.GetDir ()))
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
    if (!allowed)
    {
        KeepAll (left);
        return left;
    }
    // With nothing left over, the clone removes the folder once it has deleted the uninstaller.
    if (!left.IsEmpty () && left.kept.empty () && HoldsOnly (folder, ProgramFolderFiles, scheduledSubFolders))
        left.folders.push_back (folder.GetDir ());
    return left;
}

Leftovers FindCatalogLeftovers (std::string const & catalogPath)
{
    Leftovers left;
    FilePath given (catalogPath);
    if (given.IsEmpty () || !File::Exists (given.GetDir ()))
        return left;
    if (!ResolveRoot (catalogPath, left) || IsLink (left.root.c_str ()))
    {
        left.kept.push_back (left.root);
        return left;
    }
    FilePath folder (left.root);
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

void ScheduleLeftovers () noexcept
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
        for (Root const & root : roots)
        {
            try
            {
                Leftovers const left = root.find (root.path);
                if (!left.IsEmpty ())
                    ScheduleAtRestart (left);
            }
            catch (Win::Exception)
            {
                // A folder that cannot even be listed still holds what it held:
                // the check of what remains finds it.
            }
        }
    }
    catch (...)
    {
    }
    ::SetLastError (0);
}
