#pragma once
// The product's global catalog: its folders and its global database.
#include <memory>
#include <string>
#include <vector>

#include "catalog/GlobalDb.h"
#include "platform/File.h"
#include "platform/FilePath.h"

class Catalog
{
public:
    // The folder recorded as "CatalogPath". With create allowed, a catalog
    // without a database gets an empty one (its "Database" folder must exist).
    explicit Catalog (bool createAllowed);
    Catalog (std::string const & catalogPath, bool createAllowed);

    GlobalDb & GetDb () noexcept { return _db; }
    FilePath const & GetTransactionFolder () const noexcept { return _location._xactFolder; }
    FilePath const & GetDatabaseFolder () const noexcept { return _database; }
    FilePath const & GetInbox () const noexcept { return _inbox; }
    FilePath const & GetOutbox () const noexcept { return _outbox; }
    FilePath const & GetPublicInbox () const noexcept { return _publicInbox; }

    static char const DatabaseFolder [];
    static char const InboxFolder [];
    static char const OutboxFolder [];
    static char const PublicInboxFolder [];

private:
    struct DatabaseLocation
    {
        MappedFile _map;
        FilePath _xactFolder;
    };

    FilePath _database;
    FilePath _inbox;
    FilePath _outbox;
    FilePath _publicInbox;
    DatabaseLocation _location;
    GlobalDb _db;
};

// Walks the live projects of the catalog's project table.
class ProjectIterator
{
public:
    // Refreshes the database and stands on the first live project.
    explicit ProjectIterator (Catalog & catalog);
    bool AtEnd () const noexcept { return !_cursor || _cursor->_current == _cursor->_end; }
    GlobalDb::ProjectNote const & GetProject () const noexcept { return **_cursor->_current; }

private:
    using Position = std::vector<GlobalDb::ProjectNote *>::const_iterator;
    struct Cursor
    {
        explicit Cursor (GlobalDb & db) : _db (&db) {}
        GlobalDb * _db;
        Position _current;
        Position _end;
    };

    std::unique_ptr<Cursor> _cursor;
    Catalog * _catalog;
};
