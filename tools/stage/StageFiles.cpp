// The program folder with everything the installer puts there, the global
// catalog, the foreign files beside them.
#include "Stage.h"

#include <cstring>

#include "CatalogWriter.h"
#include "StageSystem.h"

namespace Stage
{
    namespace
    {
        bool IsName (std::string const & path, char const * name)
        {
            std::string::size_type cut = path.find_last_of ('\\');
            return ::lstrcmpiA (path.c_str () + (cut == std::string::npos ? 0 : cut + 1), name) == 0;
        }
    }

    // Makes the program folder and its sub-folders before writing any file. Uninstall.exe must
    // come from the given uninstaller. Vantrel.exe and Dispatcher.exe are copied from the fake
    // program only when one is given. Every other file, and those two when no fake is given,
    // becomes a short text file.
    void InstallFiles (Options const & options)
    {
        Layout const & l = GetLayout ();
        MakeDirs (l.programFolder);
        for (std::string const & folder : ProductSubFolders ())
            MakeDirs (folder);
        // Counts from 1 over every product file, copied ones included, so the 5th, 10th, 15th file
        // and so on in list order is written read-only.
        int index = 0;
        for (std::string const & path : ProductFiles ())
        {
            ++index;
            if (IsName (path, "Uninstall.exe"))
            {
                if (options.uninstaller.empty ())
                    Fail ("no Uninstall.exe given", 0);
                CopyOneFile (options.uninstaller, path);
            }
            else if (!options.fakeProgram.empty () && (IsName (path, "Vantrel.exe") || IsName (path, "Dispatcher.exe")))
            {
                CopyOneFile (options.fakeProgram, path);
            }
            else
            {
                // Every fifth file read-only, as some installers leave them.
                WriteTextFile (path, "installed by the Vantrel setup: " + path + "\r\n", index % 5 == 0);
            }
        }
        if (options.canaries)
        {
            // The canaries alternate, starting writable: the first, third and fifth are writable,
            // and the second and fourth are read-only.
            bool readOnly = false;
            for (std::string const & path : CanaryFiles ())
            {
                WriteTextFile (path, "not Vantrel's: " + path + "\r\n", readOnly);
                readOnly = !readOnly;
            }
        }
    }

    void InstallCatalog (Options const & options)
    {
        Layout const & l = GetLayout ();
        MakeDirs (l.base);
        // Any exception from the writer becomes one failure that names the catalog folder.
        try
        {
            CatalogWriter::WriteCatalog (l.catalogFolder, options.liveProjects, options.removedProjects);
        }
        catch (...)
        {
            Fail ("cannot write the catalog in " + l.catalogFolder, 0);
        }
        // A broken catalog is made by writing a whole one and then deleting its switch.bin; a
        // failed deletion is an error.
        if (options.brokenCatalog)
        {
            std::string switchFile = Join (Join (l.catalogFolder, "Database"), "switch.bin");
            if (!::DeleteFileA (switchFile.c_str ()))
                Fail ("cannot delete " + switchFile);
        }
    }

    void ClearFiles ()
    {
        Layout const & l = GetLayout ();
        RemoveTree (l.programFolder);
        RemoveTree (l.catalogFolder);
        RemoveTree (l.neighbourFolder);
        RemoveTree (l.catalogNeighbour);
        RemoveTree (CanaryFolder);
        // Runs after the sub-trees are gone, so the base folder is removed only when nothing is
        // left in it.
        RemoveIfEmpty (l.base);
        // A clone of an earlier run may still hold its copy open: give it a moment.
        std::vector<std::string> leftovers = CloneCopies ();
        leftovers.push_back (Join (l.tempFolder, "Clone.exe"));
        for (std::string const & clone : leftovers)
            for (int i = 0; i < 50 && PathExists (clone); ++i)
            {
                ::SetFileAttributesA (clone.c_str (), FILE_ATTRIBUTE_NORMAL);
                // Each leftover gets up to 50 tries 100 ms apart, about five seconds. Clearing the
                // attributes first lets a read-only copy be deleted, and a file already gone is
                // skipped at once.
                if (::DeleteFileA (clone.c_str ()))
                    break;
                ::Sleep (100);
            }
        // The emptied folders of the copies (removed at restart on a real system).
        for (std::string const & folder : CloneFolders ())
            RemoveIfEmpty (folder);
    }
}
