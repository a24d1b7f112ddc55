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
    void MakeFolder (std::string const & path)
    {
        if (!::CreateDirectoryA (path.c_str (), nullptr) && ::GetLastError () != ERROR_ALREADY_EXISTS)
            throw Win::Exception ("Cannot create folder", path.c_str ());
        ::SetLastError (0);
    }

    void RemoveDatabaseFiles (FilePath folder)
    {
        for (char const * name : { SwitchFile::FileName, ReadTransaction::Data1Name, ReadTransaction::Data2Name })
            File::Delete (folder.GetFilePath (name));
    }
}

namespace CatalogWriter
{
    void WriteCatalog (std::string const & folder, Contents const & contents)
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
            RemoveDatabaseFiles (database);
        }

        Catalog catalog (folder, true);
        GlobalDb & db = catalog.GetDb ();
        MutexLock lock (db.GetMutex ());
        WriteTransaction xact (db, catalog.GetTransactionFolder ());
        db.SetStamp (contents.stamp);
        db.String (0).Set (contents.label);
        long id = 1;
        for (long second : contents.projectSeconds)
        {
            db.Projects ().Append (new GlobalDb::ProjectNote (id, second, id * 10));
            ++id;
        }
        for (int i = 0; i < contents.userNotes; ++i)
            db.Users ().Append (new GlobalDb::ProjectNote (i + 1, i + 1, 0));
        xact.Commit ();
    }

    void WriteCatalog (std::string const & folder, int liveProjects, int removedProjects, long stamp)
    {
        Contents contents;
        contents.projectSeconds.assign (removedProjects, GlobalDb::ProjectNote::Removed);
        for (int i = 0; i < liveProjects; ++i)
            contents.projectSeconds.push_back (i + 1);
        contents.stamp = stamp;
        WriteCatalog (folder, contents);
    }
}
