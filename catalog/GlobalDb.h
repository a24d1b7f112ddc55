#pragma once
// The in-memory image of the global catalog database: three scalars, seven
// strings and four note tables, stored as one section in the current data file.
// Every member is transactable; the whole database begins, commits, aborts
// and clears as one.
#include <string>
#include <vector>

#include "catalog/GlobalDbHeader.h"
#include "catalog/GlobalDbNotes.h"
#include "catalog/NamedMutex.h"
#include "catalog/Transactable.h"
#include "catalog/XArray.h"
#include "catalog/XString.h"
#include "errors/Exception.h"
#include "platform/FilePath.h"

// Another program held the catalog's lock for the whole of a reader's wait.
// Nothing was read; the caller may ask the user and try again.
class CatalogBusy : public Win::Exception
{
public:
    CatalogBusy () noexcept;
    static char const Text [];
};

class GlobalDb : public Transactable
{
public:
    // A second value of -1 marks a project removed from the catalog; its note stays.
    class ProjectNote : public ThreeLongNote
    {
    public:
        using ThreeLongNote::ThreeLongNote;
        enum : long { Removed = -1 };
        bool IsRemoved () const noexcept { return GetSecond () == Removed; }
    };
    class FileTypeNote : public ThreeLongNote
    {
    public:
        using ThreeLongNote::ThreeLongNote;
    };
    class LogNote : public TwoLongNote
    {
    public:
        using TwoLongNote::TwoLongNote;
    };

    enum { StringCount = 7 };
    static char const MutexName [];
    // How long a reader waits for the catalog's lock. The product and its tools
    // hold it for one read or one commit of the catalog, a matter of
    // milliseconds; a program that holds it this long is busy with the catalog
    // or hangs, and the user is better asked than kept waiting unseen.
    enum : DWORD { LockWaitMs = 10000 };

    explicit GlobalDb (FilePath const & folder);

    // Brings the committed state up to date with the current data file, under
    // the catalog mutex; nothing is read beyond the stamp when it is unchanged.
    // Raises CatalogBusy when the mutex stays taken for LockWaitMs.
    void Refresh (FilePath const & folder);

    void BeginTransaction () override;
    void CommitTransaction () override;
    void AbortTransaction () override;
    void Clear () override;

    int VersionNo () const override { return GlobalDbFormat::Version; }
    long SectionId () const override { return GlobalDbFormat::SectionId; }
    bool IsSection () const override { return true; }
    bool ConversionSupported (int version) const override { return version > 2; }
    // Tells the user in an information box, then fails quietly.
    void CheckVersion (int fileVersion, int currentVersion) override;
    void Serialize (Serializer & out) const override;
    void Deserialize (Deserializer & in, int version) override;

    // The tables in their stored order; each is followed by a companion long.
    enum Table { FileTypeTable, ProjectTable, UserTable, ClusterTable };

    std::vector<ProjectNote *> const & GetProjects () const noexcept { return _projects.Committed (); }
    long GetStamp () const noexcept { return _stamp.committed; }
    long GetScalar2 () const noexcept { return _scalar2.committed; }
    long GetScalar3 () const noexcept { return _scalar3.committed; }
    long GetCompanion (Table table) const noexcept { return Companion (table).committed; }
    NamedMutex const & GetMutex () const noexcept { return _mutex; }
    std::string const & GetLogPath (int table) const { return _logPaths [table]; }

    // The writer's side: changes to the transaction copies.
    void SetStamp (long stamp) noexcept { _stamp.xact = stamp; }
    void SetScalars (long scalar2, long scalar3) noexcept { _scalar2.xact = scalar2; _scalar3.xact = scalar3; }
    void SetCompanion (Table table, long value) noexcept { Companion (table).xact = value; }
    XString & String (int i) { return _strings [i]; }
    TransactableArray<FileTypeNote> & FileTypes () noexcept { return _fileTypes; }
    TransactableArray<ProjectNote> & Projects () noexcept { return _projects; }
    TransactableArray<ProjectNote> & Users () noexcept { return _users; }
    TransactableArray<LogNote> & Clusters () noexcept { return _clusters; }

private:
    struct XLong
    {
        explicit XLong (long start) : committed (start), xact (start) {}
        long committed;
        long xact;
    };

    XLong & Companion (Table table) noexcept
    {
        XLong * const companions [] = { &_fileTypeCompanion, &_projectCompanion, &_userCompanion, &_clusterCompanion };
        return *companions [table];
    }
    XLong const & Companion (Table table) const noexcept { return const_cast<GlobalDb *> (this)->Companion (table); }

    FilePath _folder;
    NamedMutex _mutex;
    XLong _stamp { -1 };
    XLong _scalar2 { 0 };
    XLong _scalar3 { 0 };
    XString _strings [StringCount];
    TransactableArray<FileTypeNote> _fileTypes;
    XLong _fileTypeCompanion { 0 };
    TransactableArray<ProjectNote> _projects;
    XLong _projectCompanion { 0 };
    TransactableArray<ProjectNote> _users;
    XLong _userCompanion { 0 };
    TransactableArray<LogNote> _clusters;
    XLong _clusterCompanion { 0 };
    std::string _logPaths [4];
};
