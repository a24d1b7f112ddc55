#pragma once
// Writes a real global catalog with the product's own database code: the
// folders "Database", "Inbox", "Outbox" and "PublicInbox", then a new database
// whose project table holds the given notes.
#include <array>
#include <string>
#include <vector>

namespace CatalogWriter
{
    // A fresh GlobalDb holds stamp -1 and does not load a file with that stamp:
    // a catalog meant to be read carries another one.
    enum : long { ReadableStamp = 1, FreshStamp = -1 };

    struct Contents
    {
        // The second value of each project note, in table order (-1: removed).
        std::vector<long> projectSeconds;
        // Notes of the user table (not looked at by the project check).
        int userNotes = 0;
        long stamp = ReadableStamp;
        // The first of the database's strings.
        std::string label;
    };

    // Every slot of the database, in stored order.
    struct Image
    {
        long stamp = ReadableStamp;
        long scalar2 = 0;
        long scalar3 = 0;
        std::string strings [7];
        std::vector<std::array<long, 3>> fileTypes;
        long fileTypeCompanion = 0;
        std::vector<std::array<long, 3>> projects;
        long projectCompanion = 0;
        std::vector<std::array<long, 3>> users;
        long userCompanion = 0;
        std::vector<std::array<long, 2>> clusters;
        long clusterCompanion = 0;
    };

    // Creates the folders as needed and replaces any database already there.
    void WriteCatalog (std::string const & folder, Image const & image);
    void WriteCatalog (std::string const & folder, Contents const & contents);
    // removed notes first, then live ones (so that a reader must pass over them).
    void WriteCatalog (std::string const & folder, int liveProjects, int removedProjects,
                       long stamp = ReadableStamp);
}
