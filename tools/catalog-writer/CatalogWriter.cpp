/*
 * Builds a catalog on disk from an in-memory description, using the product's own Catalog and
 * GlobalDb code. The Image overload does the work. It makes the catalog folder and its four
 * subfolders and deletes any old switch and data files. It then fills a fresh database inside one
 * write transaction, holding the database mutex, and commits it. The Contents overload turns a
 * list of project second values into an Image, and the count overload turns live and removed
 * counts into Contents, so every form ends in the same write.
 */
#include "CatalogWriter.h"

#include <windows.h>

#include "catalog/Catalog.h"
#include "catalog/NamedMutex.h"
#include "catalog/SwitchFile.h"
#include "catalog/Transaction.h"
#include "platform/FilePath.h"
#include "errors/Exception.h"

namespace
{
    // Succeeds when the folder is created or already exists, and throws with the path on any other
    // failure. The last error is reset so that ERROR_ALREADY_EXISTS does not linger for later
    // calls.
    void MakeFolder (std::string const & path)
    {
        if (!::CreateDirectoryA (path.c_str (), nullptr) && ::GetLastError () != ERROR_ALREADY_EXISTS)
            throw Win::Exception ("Cannot create folder", path.c_str ());
        ::SetLastError (0);
    }

    // Deletes the switch file and both data files, so the database written next does not start
    // from an earlier one.
    void RemoveDatabaseFiles (FilePath folder)
    {
        for (char const * name : { SwitchFile::FileName, ReadTransaction::Data1Name, ReadTransaction::Data2Name })
            File::Delete (folder.GetFilePath (name));
    }
}

namespace CatalogWriter
{
    void WriteCatalog (std::string const & folder, Image const & image)
    {
        MakeFolder (folder);
        for (char const * sub : { Catalog::DatabaseFolder, Catalog::InboxFolder, Catalog::OutboxFolder,
                                  Catalog::PublicInboxFolder })
        {
            FilePath path (folder);
            path.DirDown (sub);
            MakeFolder (path.Text ());
        }
        {
            FilePath database (folder);
            database.DirDown (Catalog::DatabaseFolder);
            // This runs before the Catalog is constructed, so construction finds no earlier
            // database files.
            RemoveDatabaseFiles (database);
        }

        Catalog catalog (folder, true);
        GlobalDb & db = catalog.GetDb ();
        // The lock is declared before the transaction, so the transaction is destroyed first and
        // Commit runs while the mutex is still held.
        MutexLock lock (db.GetMutex ());
        WriteTransaction xact (db, catalog.GetTransactionFolder ());
        db.SetStamp (image.stamp);
        db.SetScalars (image.scalar2, image.scalar3);
        // Each of the GlobalDb::StringCount strings is set by index from image.strings.
        for (int i = 0; i < GlobalDb::StringCount; ++i)
            db.String (i).Set (image.strings [i]);
        for (auto const & n : image.fileTypes)
            db.FileTypes ().Append (new GlobalDb::FileTypeNote (n [0], n [1], n [2]));
        for (auto const & n : image.projects)
            db.Projects ().Append (new GlobalDb::ProjectNote (n [0], n [1], n [2]));
        // User notes are stored as ProjectNote, with three values each like projects.
        for (auto const & n : image.users)
            db.Users ().Append (new GlobalDb::ProjectNote (n [0], n [1], n [2]));
        for (auto const & n : image.clusters)
            db.Clusters ().Append (new GlobalDb::LogNote (n [0], n [1]));
        db.SetCompanion (GlobalDb::FileTypeTable, image.fileTypeCompanion);
        db.SetCompanion (GlobalDb::ProjectTable, image.projectCompanion);
        db.SetCompanion (GlobalDb::UserTable, image.userCompanion);
        db.SetCompanion (GlobalDb::ClusterTable, image.clusterCompanion);
        // The folders and the deleted files are already changed on disk before this point, whether
        // or not the commit happens.
        xact.Commit ();
    }

    void WriteCatalog (std::string const & folder, Contents const & contents)
    {
        Image image;
        image.stamp = contents.stamp;
        image.strings [0] = contents.label;
        long id = 1;
        for (long second : contents.projectSeconds)
        {
            // Ids run 1, 2, 3, and the third value is id * 10. For projectSeconds {-1, 5} the
            // notes are {1, -1, 10} and {2, 5, 20}.
            image.projects.push_back ({ id, second, id * 10 });
            ++id;
        }
        // User note i is {i+1, i+1, 0}, so userNotes 2 gives {1,1,0} and {2,2,0}.
        for (int i = 0; i < contents.userNotes; ++i)
            image.users.push_back ({ i + 1, i + 1, 0 });
        WriteCatalog (folder, image);
    }

    void WriteCatalog (std::string const & folder, int liveProjects, int removedProjects, long stamp)
    {
        Contents contents;
        // Removed notes come first, then live ones whose seconds are 1 through liveProjects. For
        // live 2 and removed 1, the seconds are {Removed, 1, 2}.
        contents.projectSeconds.assign (removedProjects, GlobalDb::ProjectNote::Removed);
        for (int i = 0; i < liveProjects; ++i)
            contents.projectSeconds.push_back (i + 1);
        contents.stamp = stamp;
        WriteCatalog (folder, contents);
    }
}
