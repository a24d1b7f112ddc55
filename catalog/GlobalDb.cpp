/*
 * Keeps the global database in memory as committed and transaction copies of each member, all
 * under one named mutex. Refresh takes the mutex and peeks at the file's stamp, and it loads the
 * whole section only when the stamp differs from the committed one. Begin, commit, abort and clear
 * walk every member in turn. Serialize and Deserialize must visit the members in the same order,
 * because the file holds no field tags.
 */
#include "catalog/GlobalDb.h"

#include "catalog/Transaction.h"
#include "errors/Exception.h"
#include "errors/MessageOutput.h"

char const GlobalDb::MutexName [] = "GlobalCatalogMutex";
char const CatalogBusy::Text [] = "Database error: The global catalog is in use by another program";

CatalogBusy::CatalogBusy () noexcept
    : Win::Exception (Text, nullptr, WAIT_TIMEOUT)
{
}

namespace
{
    char const NewerGlobalDb [] =
        "Vantrel cannot read the global database, because it is of newer version\n"
        "You have to have the latest version of Vantrel";
    char const VeryOldGlobalDb [] =
        "Vantrel cannot read the global database, because it was created using a very old version\n"
        "You have to use an older version of Vantrel to convert this database";

    char const * const LogNames [] = { "FileTypeLog.bin", "ProjLog.bin", "UserLog.bin", "ClusterLog.bin" };
}

GlobalDb::GlobalDb (FilePath const & folder)
    : _folder (folder), _mutex (MutexName)
{
    // The log paths hold one name per table, in the order of the Table enum.
    FilePath path (_folder);
    for (int i = 0; i < 4; ++i)
        _logPaths [i] = path.GetFilePath (LogNames [i]);
}

void GlobalDb::Refresh (FilePath const & folder)
{
    MutexLock lock (_mutex, LockWaitMs);
    // After LockWaitMs without the lock, nothing is read and the caller gets CatalogBusy.
    if (lock.IsTimedOut ())
        throw CatalogBusy ();
    ReadTransaction xact (*this, folder);
    FileDeserializer & in = xact.GetDeserializer ();
    GlobalDbHeader header;
    header.Read (in);
    // Reading the header moved the position past the stamp, so the file is rewound for the full
    // read.
    in.SetPosition (0);
    // The committed stamp starts at -1, so the first Refresh of a file stamped 5 loads everything.
    // A missing section also forces a load.
    if (!header.IsFound () || header.GetStamp () != _stamp.committed)
    {
        Read (in);
        Clear ();
        CommitTransaction ();
    }
    // The transaction's destruction drops any transaction copy left, before the lock goes.
}

void GlobalDb::BeginTransaction ()
{
    // Each scalar's transaction copy starts from its committed value. The companions are copied
    // the same way below.
    for (XLong * x : { &_stamp, &_scalar2, &_scalar3 })
        x->xact = x->committed;
    for (XString & s : _strings)
        s.BeginTransaction ();
    _fileTypes.BeginTransaction ();
    _projects.BeginTransaction ();
    _users.BeginTransaction ();
    _clusters.BeginTransaction ();
    for (XLong * x : { &_fileTypeCompanion, &_projectCompanion, &_userCompanion, &_clusterCompanion })
        x->xact = x->committed;
}

void GlobalDb::CommitTransaction ()
{
    for (XString & s : _strings)
        s.CommitTransaction ();
    _fileTypes.CommitTransaction ();
    _projects.CommitTransaction ();
    _users.CommitTransaction ();
    _clusters.CommitTransaction ();
    for (XLong * x : { &_scalar2, &_scalar3, &_fileTypeCompanion, &_projectCompanion,
                       &_userCompanion, &_clusterCompanion })
        x->committed = x->xact;
    // The stamp last: a commit that fails on the way must not look current to
    // the next Refresh, which would then skip the load.
    _stamp.committed = _stamp.xact;
}

void GlobalDb::AbortTransaction ()
{
    for (XString & s : _strings)
        s.AbortTransaction ();
    _fileTypes.AbortTransaction ();
    _projects.AbortTransaction ();
    _users.AbortTransaction ();
    _clusters.AbortTransaction ();
    for (XLong * x : { &_fileTypeCompanion, &_projectCompanion, &_userCompanion, &_clusterCompanion })
        x->xact = 0;
}

void GlobalDb::Clear ()
{
    for (XString & s : _strings)
        s.Clear ();
    _fileTypes.Clear ();
    _projects.Clear ();
    _users.Clear ();
    _clusters.Clear ();
}

void GlobalDb::CheckVersion (int fileVersion, int currentVersion)
{
    char const * text = nullptr;
    // Examples with current version 3: a file of version 4 gets the newer-database message,
    // version 2 or lower gets the very-old message, and version 3 returns with no message.
    if (fileVersion > currentVersion)
        text = NewerGlobalDb;
    else if (!ConversionSupported (fileVersion))
        text = VeryOldGlobalDb;
    if (text == nullptr)
        return;
    MessageOutput::Display (text, MB_ICONINFORMATION);
    // The message has already been shown, so the exception carries no text.
    throw Win::Exception ();
}

void GlobalDb::Serialize (Serializer & out) const
{
    // Scalars 2 and 3 are stored in the opposite order to their declaration.
    out.PutLong (_stamp.xact);
    out.PutLong (_scalar3.xact);
    out.PutLong (_scalar2.xact);
    // The seven strings come after the three scalars and before the first table.
    for (XString const & s : _strings)
        s.Serialize (out);
    _fileTypes.Serialize (out);
    // Each table is followed by its companion long, and Deserialize reads them back in the same
    // interleaved order.
    out.PutLong (_fileTypeCompanion.xact);
    _projects.Serialize (out);
    out.PutLong (_projectCompanion.xact);
    _users.Serialize (out);
    out.PutLong (_userCompanion.xact);
    _clusters.Serialize (out);
    out.PutLong (_clusterCompanion.xact);
}

void GlobalDb::Deserialize (Deserializer & in, int version)
{
    // A rejected version throws before any member is changed.
    CheckVersion (version, VersionNo ());
    _stamp.xact = in.GetLong ();
    _scalar3.xact = in.GetLong ();
    _scalar2.xact = in.GetLong ();
    for (XString & s : _strings)
        s.Deserialize (in, version);
    _fileTypes.Deserialize (in, version);
    _fileTypeCompanion.xact = in.GetLong ();
    _projects.Deserialize (in, version);
    _projectCompanion.xact = in.GetLong ();
    _users.Deserialize (in, version);
    _userCompanion.xact = in.GetLong ();
    _clusters.Deserialize (in, version);
    _clusterCompanion.xact = in.GetLong ();
}
