#include "uninstall/RemovalSteps.h"

#include <string>

#include "catalog/ProductLocations.h"
#include "platform/File.h"
#include "platform/FilePath.h"
#include "platform/Folder.h"
#include "platform/Link.h"
#include "platform/ShellFolder.h"
#include "uninstall/InstalledFiles.h"

namespace
{
    // Deletes the listed files of one sub-folder and the sub-folder itself when
    // nothing else is left in it. A sub-folder that is not there has nothing to
    // delete; one that is there but cannot be listed raises "Cannot list folders.".
    // A link in a sub-folder's place is removed as a link: what it points to
    // is not the installation's.
    void RemoveSubFolder (FilePath & folder, InstalledSubFolder const & sub)
    {
        folder.DirDown (sub.name);
        if (IsLink (folder.GetDir ()))
        {
            RemoveLink (folder.GetDir ());
        }
        else if (File::Exists (folder.GetDir ()))
        {
            DeleteListedFiles (sub.files, folder);
            if (IsFolderEmpty (folder))
                RemoveEmptyFolder (folder.GetDir ());
        }
        ::SetLastError (0);
        folder.DirUp ();
    }
}

void RemoveProgramFiles (HWND owner)
{
    FilePath folder;
    folder.Change (GetProgramPath ());
    if (!folder.IsEmpty () && File::Exists (folder.GetDir ()))
    {
        for (char const * const * name = ProgramFolderFiles; *name != nullptr; ++name)
        {
            // The uninstaller's own file goes later, by the clone.
            if (::lstrcmpiA (*name, UninstallerFileName) == 0)
                continue;
            File::DeleteNoEx (folder.GetFilePath (*name));
        }
        for (InstalledSubFolder const & sub : InstalledSubFolders)
            RemoveSubFolder (folder, sub);
    }
    std::string catalog = GetCatalogPath ();
    if (!catalog.empty () && File::Exists (catalog.c_str ()))
        ShellDelete (owner, catalog.c_str ());
}
