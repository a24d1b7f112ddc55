/*
 * Builds a catalog over one catalog folder: four fixed subfolders, and a global database whose
 * transaction folder is the Database subfolder. Construction does one of three things: it writes a
 * switch file and commits a first database, it refreshes the database from the existing one, or it
 * fails. ProjectIterator refreshes the database again before it walks the committed project table.
 */
#include "catalog/Catalog.h"

#include "catalog/ProductLocations.h"
#include "catalog/SwitchFile.h"
#include "catalog/Transaction.h"
#include "errors/Exception.h"

char const Catalog::DatabaseFolder [] = "Database";
char const Catalog::InboxFolder [] = "Inbox";
char const Catalog::OutboxFolder [] = "Outbox";
char const Catalog::PublicInboxFolder [] = "PublicInbox";

namespace
{
    FilePath SubFolder (std::string const & catalogPath, char const * name)
    {
        FilePath path (catalogPath);
        path.DirDown (name);
        return path;
    }
}

Catalog::Catalog (bool createAllowed)
    : Catalog (GetCatalogPath (), createAllowed)
{
}

Catalog::Catalog (std::string const & catalogPath, bool createAllowed)
    : _database (SubFolder (catalogPath, DatabaseFolder)),
      _inbox (SubFolder (catalogPath, InboxFolder)),
      _outbox (SubFolder (catalogPath, OutboxFolder)),
      _publicInbox (SubFolder (catalogPath, PublicInboxFolder)),
      _db (_database)
{
    _location._xactFolder.Change (_database);
    FilePath folder (_location._xactFolder);
    std::string switchPath = folder.GetFilePath (SwitchFile::FileName);
    // The switch file marks an existing database. With create allowed and no switch file, a first
    // database is written. With a switch file, it is loaded whatever createAllowed says. With
    // neither, construction throws.
    if (createAllowed && !File::Exists (switchPath.c_str ()))
    {
        {
            // The inner scope ends the switch file object before the write transaction starts in
            // the same folder.
            SwitchFile created;
            created.Create (_location._xactFolder.Text ().c_str ());
        }
        WriteTransaction xact (_db, _location._xactFolder);
        xact.Commit ();
    }
    else if (File::Exists (switchPath.c_str ()))
    {
        _db.Refresh (_location._xactFolder);
    }
    else
    {
        throw Win::ExitException ("Cannot find global database: Run setup again.");
    }
}

ProjectIterator::ProjectIterator (Catalog & catalog)
    : _cursor (new Cursor (catalog.GetDb ())), _catalog (&catalog)
{
    GlobalDb & db = *_cursor->_db;
    db.Refresh (_catalog->GetTransactionFolder ());
    std::vector<GlobalDb::ProjectNote *> const & projects = db.GetProjects ();
    _cursor->_current = projects.begin ();
    _cursor->_end = projects.end ();
    // Only removed notes at the front are skipped here, so the iterator starts on a live project
    // or at the end.
    while (_cursor->_current != _cursor->_end && (*_cursor->_current)->IsRemoved ())
        ++_cursor->_current;
}
