/*
 * Tests the catalog's transactional containers and the global database reader. CountedNote counts
 * its live instances, so the table tests can check that commit, abort, clear, reading and
 * destruction each delete every note exactly once. The GlobalDatabase fixture has CatalogWriter
 * write catalogs into a scratch folder, then checks GlobalDb::Refresh. Refresh must reload only
 * when the stamp changes, refuse other section versions with a message box, and wait for the
 * "GlobalCatalogMutex" mutex or give up on it. It must also read a hand-built file field by field.
 * Named child processes hold or probe that mutex, and named events order the parent's steps
 * against them.
 */
#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Bytes.h"
#include "CatalogWriter.h"
#include "catalog/FileSerializer.h"
#include "catalog/GlobalDb.h"
#include "catalog/XArray.h"
#include "catalog/XString.h"
#include "platform/FilePath.h"
#include "errors/Exception.h"
#include "errors/MessageOutput.h"
#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"
#include "support/WindowProbe.h"

namespace
{
    // A note that counts its live instances, so that every release shows.
    class CountedNote : public Serializable
    {
    public:
        // Every constructor increments live and the destructor decrements it. So live equals the
        // notes constructed and not yet deleted, and a note deleted twice or never leaves it off
        // at the checks.
        CountedNote () { ++live; }
        explicit CountedNote (long v) : value (v) { ++live; }
        ~CountedNote () override { --live; }
        // A stored note is just its value as one long, so a stored table is its count followed by
        // one long per note.
        void Serialize (Serializer & out) const override { out.PutLong (value); }
        void Deserialize (Deserializer & in, int) override { value = in.GetLong (); }

        long value = 0;
        // Shared by every test in the binary, so each test's final check of 0 also keeps the next
        // test's counts exact.
        static int live;
    };
    int CountedNote::live = 0;

    using Table = SoftXArray<CountedNote>;

    // A null slot becomes 0 rather than being dereferenced, so lists that may hold removed entries
    // still compare as plain numbers.
    std::vector<long> Values (std::vector<CountedNote *> const & list)
    {
        std::vector<long> values;
        for (CountedNote const * n : list)
            values.push_back (n != nullptr ? n->value : 0);
        return values;
    }

    // The committed list [1, 2, 3].
    void Fill (Table & table)
    {
        // The notes are appended inside a transaction and committed, leaving three notes owned by
        // the table.
        table.BeginTransaction ();
        for (long v : { 1, 2, 3 })
            table.Append (new CountedNote (v));
        table.CommitTransaction ();
    }
}

TEST (NoteTable, CommitReleasesReplacedAndRemovedNotes)
{
    {
        Table table;
        Fill (table);
        EXPECT_EQ (3, CountedNote::live);
        // The first note's address is kept to show that commit leaves untouched notes in place.
        CountedNote * a = table.Committed () [0];
        // [A, B, C] -> [A, null, C2]
        table.BeginTransaction ();
        table.Remove (1);
        table.Replace (2, new CountedNote (30));
        // Four live, not three: the removed note and the replaced third note stay alive while the
        // committed list still holds them, and the replacement adds one.
        EXPECT_EQ (4, CountedNote::live);
        // Commit deletes the removed and the replaced note (4 - 2 = 2 live), drops the removed
        // slot and empties the transaction list.
        table.CommitTransaction ();
        EXPECT_EQ ((std::vector<long> { 1, 30 }), Values (table.Committed ()));
        EXPECT_EQ (a, table.Committed () [0]);
        EXPECT_TRUE (table.Xact ().empty ());
        EXPECT_EQ (2, CountedNote::live);
    }
    EXPECT_EQ (0, CountedNote::live);
}

TEST (NoteTable, AbortReleasesOnlyTheTransactionsOwnNotes)
{
    {
        Table table;
        Fill (table);
        table.BeginTransaction ();
        table.Remove (1);
        table.Replace (2, new CountedNote (30));
        table.Append (new CountedNote (40));
        // Three committed notes, plus the replacement and the appended note, make five.
        EXPECT_EQ (5, CountedNote::live);
        // Abort deletes only the two notes the transaction created. The removed and replaced notes
        // survive because the committed list still holds them.
        table.AbortTransaction ();
        EXPECT_EQ ((std::vector<long> { 1, 2, 3 }), Values (table.Committed ()));
        EXPECT_EQ (3, CountedNote::live);

        // Replaced twice in one transaction: the first replacement goes at once.
        table.BeginTransaction ();
        table.Replace (0, new CountedNote (10));
        // The second Replace deletes the first replacement at once, so live is 3 + 1 = 4, not 5.
        table.Replace (0, new CountedNote (11));
        EXPECT_EQ (4, CountedNote::live);
        table.CommitTransaction ();
        EXPECT_EQ ((std::vector<long> { 11, 2, 3 }), Values (table.Committed ()));
        EXPECT_EQ (3, CountedNote::live);

        // Destruction during an open transaction releases each note once.
        table.BeginTransaction ();
        table.Replace (1, new CountedNote (20));
        table.Append (new CountedNote (50));
        // Three committed notes plus two new ones. The committed notes sit in both lists, so
        // destruction must not delete them twice.
        EXPECT_EQ (5, CountedNote::live);
    }
    EXPECT_EQ (0, CountedNote::live);
}

TEST (NoteTable, ClearAndReadReleaseEveryNoteOnce)
{
    TestKit::ScratchFolder folder ("catalog-table");
    std::string path = folder / "table.bin";
    {
        TransactableArray<CountedNote> table;
        Fill (table);
        // Stored: the live entries of the transaction list.
        table.BeginTransaction ();
        // Removing the first note leaves [2, 3] as the live transaction entries, which Serialize
        // writes.
        table.Remove (0);
        {
            // The serializer lives only in this block, so it is destroyed before the file is read
            // back.
            FileSerializer out;
            // The file starts empty, so the bytes checked below are only those Serialize wrote.
            TestKit::WriteFile (path, "");
            out.Open (path.c_str ());
            table.Serialize (out);
        }
        // The count 2, then the values 2 and 3.
        EXPECT_EQ (Bytes::Long (2) + Bytes::Long (2) + Bytes::Long (3), TestKit::ReadFile (path));

        // Read while a transaction shares the notes: each is released once.
        FileDeserializer in;
        in.Open (path.c_str ());
        // Reading with the transaction open empties the committed list and puts the read notes in
        // the transaction list. The three old notes, two of them in both lists, go once each,
        // leaving the two just read.
        table.Deserialize (in, 0);
        EXPECT_TRUE (table.Committed ().empty ());
        EXPECT_EQ ((std::vector<long> { 2, 3 }), Values (table.Xact ()));
        EXPECT_EQ (2, CountedNote::live);
        table.CommitTransaction ();
        table.Clear ();
        EXPECT_EQ (0, CountedNote::live);

        // A count beyond the notes present, and a negative one: read past the end,
        // nothing reserved, nothing left behind.
        for (long count : { 3L, -1L, 0x40000000L })
        {
            // The deserializer still has the file open from the previous read, so it is closed
            // before the file is rewritten.
            in.Close ();
            // Each file holds a count and only two notes. A count of 3 asks for one note too many,
            // -1 is negative and 0x40000000 is far past the file, so each must end in a read past
            // the end.
            TestKit::WriteFile (path, Bytes::Long (count) + Bytes::Long (7) + Bytes::Long (8));
            in.Open (path.c_str ());
            try
            {
                table.Deserialize (in, 0);
                ADD_FAILURE () << count;
            }
            catch (Win::Exception const & e)
            {
                EXPECT_STREQ ("Corrupt file: Attempt to read past end-of-file.", e.GetText ());
            }
            // The failed read leaves a transaction open. After the abort, no note read before the
            // failure may still be alive.
            table.AbortTransaction ();
            EXPECT_EQ (0, CountedNote::live) << count;
        }
    }
    EXPECT_EQ (0, CountedNote::live);
}

TEST (TransactableString, CommitAbortAndClear)
{
    XString s;
    s.BeginTransaction ();
    s.Set ("one");
    s.CommitTransaction ();
    EXPECT_EQ ("one", s.Get ());
    // Outside a transaction the transaction copy is empty, even though the committed string holds
    // text.
    EXPECT_EQ ("", s.GetXact ());
    s.BeginTransaction ();
    // Beginning a transaction copies the committed text into the transaction copy.
    EXPECT_EQ ("one", s.GetXact ());
    s.Set ("two");
    s.AbortTransaction ();
    EXPECT_EQ ("one", s.Get ());
    // An emptied transaction copy empties the committed string.
    s.BeginTransaction ();
    s.Set ("");
    s.CommitTransaction ();
    EXPECT_EQ ("", s.Get ());
}

namespace
{
    // Each test gets its own scratch folder, and GlobalDb reads its Catalog\Database path.
    // DataFile is the data file the tests replace or damage.
    class GlobalDatabase : public ::testing::Test
    {
    protected:
        GlobalDatabase () : _folder ("catalog-globaldb")
        {
            // Message output is reset here and again in the destructor, so no test sees output
            // left by another.
            MessageOutput::Reset ();
            _database.Change (Catalog () + "\\Database");
        }
        ~GlobalDatabase () override { MessageOutput::Reset (); }

        std::string Catalog () const { return _folder / "Catalog"; }
        std::string DataFile () const { return Catalog () + "\\Database\\data1.bin"; }

        // The second field of each project, in table order.
        std::vector<long> Seconds (GlobalDb const & db) const
        {
            std::vector<long> seconds;
            for (GlobalDb::ProjectNote const * n : db.GetProjects ())
                seconds.push_back (n->GetSecond ());
            return seconds;
        }

        TestKit::ScratchFolder _folder;
        FilePath _database;
    };
}

TEST_F (GlobalDatabase, RefreshLoadsOnlyWhenTheStampChanged)
{
    CatalogWriter::Contents contents;
    contents.projectSeconds = { 5, -1, 7 };
    contents.stamp = 12;
    contents.label = "label";
    CatalogWriter::WriteCatalog (Catalog (), contents);

    GlobalDb db (_database);
    // A new GlobalDb reports stamp -1 until a Refresh loads something.
    EXPECT_EQ (-1, db.GetStamp ());
    db.Refresh (_database);
    EXPECT_EQ (12, db.GetStamp ());
    EXPECT_EQ ((std::vector<long> { 5, -1, 7 }), Seconds (db));
    EXPECT_EQ ("label", db.String (0).Get ());

    // Same stamp: only the header is read, so a damaged body goes unseen.
    std::string data = TestKit::ReadFile (DataFile ());
    // The first 16 bytes, the section header and the stamp at offset 12, are kept. Everything
    // after them becomes 0xFF.
    std::string damaged = data.substr (0, 16) + std::string (data.size () - 16, '\xFF');
    TestKit::WriteFile (DataFile (), damaged);
    // The stamp in the file still equals the loaded 12, so Refresh reads no further and never
    // parses the damaged body.
    db.Refresh (_database);
    EXPECT_EQ ((std::vector<long> { 5, -1, 7 }), Seconds (db));
    // Another stamp: the body is read and the damage shows; the committed state stays.
    damaged.replace (12, 4, Bytes::Long (13));
    TestKit::WriteFile (DataFile (), damaged);
    EXPECT_THROW (db.Refresh (_database), Win::Exception);
    // The failed load leaves the stamp and strings of the earlier successful load.
    EXPECT_EQ (12, db.GetStamp ());
    EXPECT_EQ ("label", db.String (0).Get ());

    // An empty current data file: no section, so the database reads as empty.
    TestKit::WriteFile (DataFile (), "");
    // An empty file has no section, so Refresh empties the projects and strings rather than
    // failing.
    db.Refresh (_database);
    EXPECT_TRUE (db.GetProjects ().empty ());
    EXPECT_EQ ("", db.String (0).Get ());
}

// The file's stamp -1 equals a fresh object's stamp, so Refresh treats it as unchanged and loads
// nothing, though the file holds a project.
TEST_F (GlobalDatabase, FreshObjectDoesNotLoadStampMinusOne)
{
    CatalogWriter::Contents contents;
    contents.projectSeconds = { 5 };
    contents.stamp = -1;
    CatalogWriter::WriteCatalog (Catalog (), contents);
    GlobalDb db (_database);
    db.Refresh (_database);
    EXPECT_TRUE (db.GetProjects ().empty ());
}

// The version field of the section: a box with the exact text through the
// real MessageBoxA, then a quiet failure.
TEST_F (GlobalDatabase, OtherVersionsAreRefusedWithAnInformationBox)
{
    struct Case
    {
        long version;
        char const * text;
    } const cases [] = {
        { 4, "Vantrel cannot read the global database, because it is of newer version\n"
             "You have to have the latest version of Vantrel" },
        { 2, "Vantrel cannot read the global database, because it was created using a very old version\n"
             "You have to use an older version of Vantrel to convert this database" },
        { 0, "Vantrel cannot read the global database, because it was created using a very old version\n"
             "You have to use an older version of Vantrel to convert this database" },
    };
    CatalogWriter::WriteCatalog (Catalog (), 1, 0);
    std::string const data = TestKit::ReadFile (DataFile ());
    for (Case const & c : cases)
    {
        SCOPED_TRACE (c.version);
        std::string changed = data;
        // Only the four bytes at offset 4, the section's version field, change. The writer writes
        // version 3, so 4 is newer and 2 and 0 are older.
        changed.replace (4, 4, Bytes::Long (c.version));
        TestKit::WriteFile (DataFile (), changed);
        GlobalDb db (_database);
        // Answers the box titled Application with IDOK so Refresh does not wait on it. It records
        // whether a box appeared, with its text and icon.
        TestKit::BoxAnswerer answer ("Application", IDOK);
        try
        {
            db.Refresh (_database);
            ADD_FAILURE ();
        }
        catch (Win::Exception const & e)
        {
            // The exception carries no object name and no error code; the box already showed the
            // message.
            EXPECT_TRUE (e.IsQuiet ());
            EXPECT_STREQ ("", e.GetObjectName ());
            EXPECT_EQ (0u, e.GetError ());
        }
        TestKit::BoxReport const & box = answer.Result ();
        ASSERT_TRUE (box.found);
        EXPECT_EQ (c.text, box.text);
        EXPECT_EQ ("asterisk", box.icon);
        EXPECT_TRUE (db.GetProjects ().empty ());
    }
}

namespace
{
    char const HeldEvent [] = "VantrelCatalogTest.MutexHeld";
    char const ReleasingEvent [] = "VantrelCatalogTest.MutexReleasing";

    // Holds the catalog mutex for a while; tells just before it lets go.
    int HoldCatalogMutex (int, char **)
    {
        // Takes the same named mutex as the database, waiting up to 10 seconds. Any failure
        // returns 1, which the parent sees as the exit code.
        HANDLE mutex = ::CreateMutexA (nullptr, FALSE, "GlobalCatalogMutex");
        // The event must already exist; the parent creates it before starting this child.
        HANDLE releasing = ::OpenEventA (EVENT_MODIFY_STATE, FALSE, ReleasingEvent);
        if (mutex == nullptr || releasing == nullptr || ::WaitForSingleObject (mutex, 10000) != WAIT_OBJECT_0)
            return 1;
        // Tells the parent the mutex is held; the parent starts its Refresh only after this.
        TestKit::ReadySignal::Raise (HeldEvent);
        ::Sleep (1500);
        ::SetEvent (releasing);
        ::ReleaseMutex (mutex);
        ::CloseHandle (releasing);
        ::CloseHandle (mutex);
        return 0;
    }
    // Registers the function under a name, so ChildProcess::Self can run it in a new process of
    // this test binary.
    TestKit::ChildRegistration holdMutex ("hold-catalog-mutex", HoldCatalogMutex);
}

TEST_F (GlobalDatabase, RefreshWaitsForAnotherProcessHoldingTheMutex)
{
    CatalogWriter::WriteCatalog (Catalog (), 2, 0);
    // Manual-reset and unsignalled, so once set it stays set and can be polled afterwards. It is
    // created before the child starts, so the child's OpenEventA finds it.
    Win::KernelHandle releasing (::CreateEventA (nullptr, TRUE, FALSE, ReleasingEvent));
    TestKit::ReadySignal held (HeldEvent);
    TestKit::ChildProcess child = TestKit::ChildProcess::Self ("hold-catalog-mutex");
    // Waits for the child to hold the mutex, so the Refresh below is sure to find it held.
    ASSERT_TRUE (held.Wait (60000));
    ASSERT_EQ (static_cast<DWORD> (WAIT_TIMEOUT), ::WaitForSingleObject (releasing.Get (), 0));

    GlobalDb db (_database);
    db.Refresh (_database);
    // Refresh came back only after the other process had let go.
    EXPECT_EQ (static_cast<DWORD> (WAIT_OBJECT_0), ::WaitForSingleObject (releasing.Get (), 0));
    EXPECT_EQ (2u, db.GetProjects ().size ());
    EXPECT_EQ (0u, child.ExitCode ());
}

namespace
{
    char const ReleaseEvent [] = "VantrelCatalogTest.MutexRelease";

    // Holds the catalog mutex until told to let go (at most a minute).
    int HoldCatalogMutexUntilTold (int, char **)
    {
        HANDLE mutex = ::CreateMutexA (nullptr, FALSE, "GlobalCatalogMutex");
        HANDLE release = ::OpenEventA (SYNCHRONIZE, FALSE, ReleaseEvent);
        if (mutex == nullptr || release == nullptr || ::WaitForSingleObject (mutex, 10000) != WAIT_OBJECT_0)
            return 1;
        // This child holds the mutex until the parent signals release, or at most a minute.
        TestKit::ReadySignal::Raise (HeldEvent);
        ::WaitForSingleObject (release, 60000);
        ::ReleaseMutex (mutex);
        ::CloseHandle (release);
        ::CloseHandle (mutex);
        return 0;
    }
    TestKit::ChildRegistration holdMutexLong ("hold-catalog-mutex-long", HoldCatalogMutexUntilTold);
}

// A holder that does not let go: the wait ends, nothing is read, and the same
// database reads normally once the holder has gone.
TEST_F (GlobalDatabase, RefreshGivesUpOnAMutexHeldForTheWholeWait)
{
    CatalogWriter::WriteCatalog (Catalog (), 2, 0);
    Win::KernelHandle release (::CreateEventA (nullptr, TRUE, FALSE, ReleaseEvent));
    TestKit::ReadySignal held (HeldEvent);
    TestKit::ChildProcess child = TestKit::ChildProcess::Self ("hold-catalog-mutex-long");
    ASSERT_TRUE (held.Wait (60000));

    GlobalDb db (_database);
    // The failed Refresh is timed against GlobalDb::LockWaitMs. The last error is first set
    // nonzero to see whether Refresh leaves it at 0.
    DWORD const start = ::GetTickCount ();
    ::SetLastError (0xdeadbeef);
    try
    {
        db.Refresh (_database);
        ADD_FAILURE () << "no failure";
    }
    catch (CatalogBusy const & e)
    {
        EXPECT_STREQ ("Database error: The global catalog is in use by another program", e.GetText ());
        // The wait's result, WAIT_TIMEOUT, is kept as the exception's error code.
        EXPECT_EQ (static_cast<DWORD> (WAIT_TIMEOUT), e.GetError ());
    }
    DWORD const waited = ::GetTickCount () - start;
    // 100 ms of slack covers GetTickCount's coarse resolution; the upper bound allows 5 seconds of
    // scheduling delay.
    EXPECT_GE (waited + 100, static_cast<DWORD> (GlobalDb::LockWaitMs));
    EXPECT_LT (waited, static_cast<DWORD> (GlobalDb::LockWaitMs) + 5000);
    EXPECT_EQ (0u, ::GetLastError ());
    EXPECT_TRUE (db.GetProjects ().empty ());

    ::SetEvent (release.Get ());
    // Once released, the child exits with 0. The same object then reads both projects, so the
    // timed-out attempt left it usable.
    EXPECT_EQ (0u, child.ExitCode ());
    db.Refresh (_database);
    EXPECT_EQ (2u, db.GetProjects ().size ());
}

namespace
{
    // One value per slot, each distinct from every other, so that a swapped
    // or shifted field cannot pass.
    CatalogWriter::Image DistinctImage ()
    {
        CatalogWriter::Image image;
        image.stamp = 0x1101;
        image.scalar2 = 0x2202;
        image.scalar3 = 0x3303;
        char const * const strings [] = { "s0", "string one", "s-2", "", "four4", "F", "six six six" };
        for (int i = 0; i < 7; ++i)
            image.strings [i] = strings [i];
        image.fileTypes = { { 101, 102, 103 }, { 104, 105, 106 } };
        image.fileTypeCompanion = 0x4404;
        // The middle project's second field holds ProjectNote::Removed. The hand-made file writes
        // -1 there, so the bytes agree only if Removed is stored as -1.
        image.projects = { { 201, 202, 203 }, { 204, GlobalDb::ProjectNote::Removed, 206 }, { 207, 208, 209 } };
        image.projectCompanion = 0x5505;
        image.users = { { 301, 302, 303 } };
        image.userCompanion = 0x6606;
        image.clusters = { { 401, 402 }, { 403, 404 } };
        image.clusterCompanion = 0x7707;
        return image;
    }

    std::string Str (char const * text)
    {
        // A length as a long, then the characters with no terminator; an empty string is the
        // length 0 alone.
        return Bytes::Long (static_cast<long> (std::strlen (text))) + text;
    }

    // The same content, laid out by hand: the section header, then the body in
    // stored order (note the two scalars: the third before the second).
    std::string HandMadeDataFile ()
    {
        std::string body;
        body += Bytes::Long (0x1101) + Bytes::Long (0x3303) + Bytes::Long (0x2202);
        body += Str ("s0") + Str ("string one") + Str ("s-2") + Str ("") + Str ("four4") + Str ("F") + Str ("six six six");
        // Each table is its row count, then its rows of longs (three per row, two for clusters),
        // then its companion long.
        body += Bytes::Long (2);
        for (long v : { 101, 102, 103, 104, 105, 106 })
            body += Bytes::Long (v);
        body += Bytes::Long (0x4404);
        body += Bytes::Long (3);
        for (long v : { 201L, 202L, 203L, 204L, -1L, 206L, 207L, 208L, 209L })
            body += Bytes::Long (v);
        body += Bytes::Long (0x5505);
        body += Bytes::Long (1);
        for (long v : { 301, 302, 303 })
            body += Bytes::Long (v);
        body += Bytes::Long (0x6606);
        body += Bytes::Long (2);
        for (long v : { 401, 402, 403, 404 })
            body += Bytes::Long (v);
        body += Bytes::Long (0x7707);
        // Wrapped in a section with this tag and version 3, the version the writer produces.
        return Bytes::Section (0x474C4F42, 3, body);
    }

    // For note types with three fields per row; Pairs does the same for cluster notes, which have
    // two.
    template <class Note>
    std::vector<std::vector<long>> Rows (std::vector<Note *> const & notes)
    {
        std::vector<std::vector<long>> rows;
        for (Note const * n : notes)
            rows.push_back ({ n->GetFirst (), n->GetSecond (), n->GetThird () });
        return rows;
    }

    std::vector<std::vector<long>> Pairs (std::vector<GlobalDb::LogNote *> const & notes)
    {
        std::vector<std::vector<long>> rows;
        for (GlobalDb::LogNote const * n : notes)
            rows.push_back ({ n->GetFirst (), n->GetSecond () });
        return rows;
    }
}

TEST_F (GlobalDatabase, HandMadeFileIsWhatTheWriterWrites)
{
    CatalogWriter::WriteCatalog (Catalog (), DistinctImage ());
    std::string const handMade = HandMadeDataFile ();
    EXPECT_EQ (Bytes::Hex (handMade), Bytes::Hex (TestKit::ReadFile (DataFile ())));
}

TEST_F (GlobalDatabase, HandMadeFileReadsFieldByField)
{
    // A catalog of other content, whose current data file is then replaced.
    CatalogWriter::Contents other;
    other.stamp = 2;
    // Stamp 2 is written, then the data file is overwritten, so anything read can only come from
    // the hand-made bytes.
    CatalogWriter::WriteCatalog (Catalog (), other);
    TestKit::WriteFile (DataFile (), HandMadeDataFile ());

    GlobalDb db (_database);
    // A fresh object's stamp -1 differs from the file's 0x1101, so the whole body is read.
    db.Refresh (_database);
    EXPECT_EQ (0x1101, db.GetStamp ());
    // Each scalar reaches its own getter even though the file stores the third before the second.
    EXPECT_EQ (0x2202, db.GetScalar2 ());
    EXPECT_EQ (0x3303, db.GetScalar3 ());
    char const * const strings [] = { "s0", "string one", "s-2", "", "four4", "F", "six six six" };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (strings [i], db.String (i).Get ()) << "string " << i;
    using Table = std::vector<std::vector<long>>;
    EXPECT_EQ ((Table { { 101, 102, 103 }, { 104, 105, 106 } }), Rows (db.FileTypes ().Committed ()));
    EXPECT_EQ ((Table { { 201, 202, 203 }, { 204, -1, 206 }, { 207, 208, 209 } }), Rows (db.GetProjects ()));
    EXPECT_FALSE (db.GetProjects () [0]->IsRemoved ());
    EXPECT_TRUE (db.GetProjects () [1]->IsRemoved ());
    EXPECT_EQ ((Table { { 301, 302, 303 } }), Rows (db.Users ().Committed ()));
    EXPECT_EQ ((Table { { 401, 402 }, { 403, 404 } }), Pairs (db.Clusters ().Committed ()));
    EXPECT_EQ (0x4404, db.GetCompanion (GlobalDb::FileTypeTable));
    EXPECT_EQ (0x5505, db.GetCompanion (GlobalDb::ProjectTable));
    EXPECT_EQ (0x6606, db.GetCompanion (GlobalDb::UserTable));
    EXPECT_EQ (0x7707, db.GetCompanion (GlobalDb::ClusterTable));
}

namespace
{
    // Tries to take the catalog mutex without waiting: 0 when it was free.
    int TryCatalogMutex (int, char **)
    {
        HANDLE mutex = ::CreateMutexA (nullptr, FALSE, "GlobalCatalogMutex");
        if (mutex == nullptr)
            return 2;
        // A zero timeout only tests ownership. WAIT_ABANDONED also grants ownership, so the mutex
        // is released in both cases, but only WAIT_OBJECT_0 counts as free.
        DWORD wait = ::WaitForSingleObject (mutex, 0);
        if (wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED)
            ::ReleaseMutex (mutex);
        ::CloseHandle (mutex);
        return wait == WAIT_OBJECT_0 ? 0 : 1;
    }
    TestKit::ChildRegistration tryMutex ("try-catalog-mutex", TryCatalogMutex);
}

TEST_F (GlobalDatabase, MutexIsFreeAtOnceAfterAFailedRefresh)
{
    CatalogWriter::WriteCatalog (Catalog (), 2, 0);
    std::string const data = TestKit::ReadFile (DataFile ());
    struct Case
    {
        char const * what;
        std::string bytes;
        bool box;
    };
    std::string newer = data;
    newer.replace (4, 4, Bytes::Long (4));
    // The stamp is kept, so a fresh object parses the body and fails partway through.
    std::string corrupt = data.substr (0, 24);      // the body ends inside the strings
    Case const cases [] = { { "newer version", newer, true }, { "corrupt file", corrupt, false } };
    for (Case const & c : cases)
    {
        SCOPED_TRACE (c.what);
        TestKit::WriteFile (DataFile (), c.bytes);
        GlobalDb db (_database);
        {
            std::unique_ptr<TestKit::BoxAnswerer> answer;
            // The box appears only for the version refusal. The answerer is destroyed at the end
            // of this block, before the child runs.
            if (c.box)
                answer.reset (new TestKit::BoxAnswerer ("Application", IDOK));
            EXPECT_THROW (db.Refresh (_database), Win::Exception);
        }
        // The database object is still alive, as in the uninstaller after the failure.
        TestKit::ChildProcess child = TestKit::ChildProcess::Self ("try-catalog-mutex");
        EXPECT_EQ (0u, child.ExitCode ());
    }
}
