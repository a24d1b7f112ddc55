/*
 * Tests the two-file transaction scheme in a scratch database folder. switch.bin names which of
 * data1.bin and data2.bin is current and carries a mark. A WriteTransaction writes the other file
 * and then rewrites the switch; a ReadTransaction opens the current file for reading only.
 * Recorder is the Transactable here: it counts BeginTransaction, CommitTransaction and
 * AbortTransaction calls and can fail a chosen write, so each test sees which protocol calls a
 * path makes and what is left on disk. The tests cover the accepted switch forms, commit, read, an
 * empty Catalog's first save, and failures in the body write, the switch write and the emptying of
 * the losing file.
 */
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "Bytes.h"
#include "CatalogWriter.h"
#include "catalog/Catalog.h"
#include "catalog/GlobalDb.h"
#include "catalog/SwitchFile.h"
#include "catalog/Transaction.h"
#include "platform/FilePath.h"
#include "platform/Handle.h"
#include "errors/Exception.h"
#include "support/ScratchFolder.h"

namespace
{
    // A database object that records the protocol calls and stores a few longs.
    class Recorder : public Transactable
    {
    public:
        // Each protocol call is counted, so the tests can check that a commit or an abort happened
        // exactly once.
        void BeginTransaction () override { ++begun; }
        void CommitTransaction () override { ++committed; }
        void AbortTransaction () override { ++aborted; }
        void Clear () override {}
        // The id that Section() frames the expected bytes with.
        long SectionId () const override { return 0x52454344; }
        bool IsSection () const override { return true; }
        void Serialize (Serializer & out) const override
        {
            for (int i = 0; i < longs; ++i)
            {
                // A counting serializer always passes, so only a real write fails, after failAt
                // longs have gone out.
                if (i == failAt && !out.IsCounting ())
                    throw Win::Exception ("Internal error: Cannot write to file.");
                out.PutLong (i);
            }
        }
        void Deserialize (Deserializer &, int) override {}

        int begun = 0;
        int committed = 0;
        int aborted = 0;
        // Three longs by default (0, 1 and 2), matching Body().
        int longs = 3;
        // -1 never equals i, so by default no write fails.
        int failAt = -1;
    };

    class Transactions : public ::testing::Test
    {
    protected:
        // _db is the scratch folder itself, where Put places switch.bin and the data files.
        Transactions () : _folder ("catalog-xact"), _db (_folder.Path ()) {}

        std::string File (char const * name) const { return _folder / name; }
        std::string Read (char const * name) const { return TestKit::ReadFile (File (name)); }
        void Put (char const * name, std::string const & bytes) { TestKit::WriteFile (File (name), bytes); }

        std::string Body () const { return Bytes::Long (0) + Bytes::Long (1) + Bytes::Long (2); }
        // A version-0 section around Body(): 12 header bytes plus 12 body bytes.
        std::string Section () const { return Bytes::Section (0x52454344, 0, Body ()); }

        TestKit::ScratchFolder _folder;
        FilePath _db;
        Recorder _object;
    };

    // An exception without text gives a null GetText; "(quiet)" keeps the comparison from taking a
    // null pointer.
    std::string ErrorText (Win::Exception const & e) { return e.GetText () ? e.GetText () : "(quiet)"; }
}

TEST_F (Transactions, SwitchFileForms)
{
    struct Case
    {
        char const * name;
        std::string bytes;
        char const * failure;
        bool data1;
        int mark;
    } const cases [] = {
        { "one byte", Bytes::Of ({ 0xC6 }), nullptr, true, 0x6A },
        { "other mark", Bytes::Of ({ 0x3A, 0xD7 }), nullptr, false, 0xD7 },
        { "three bytes", Bytes::Of ({ 0x3A, 0x6A, 0x55 }), nullptr, false, 0x6A },
        { "bad mark", Bytes::Of ({ 0x3A, 0x00 }), "Database error: Switch file corrupt", false, 0 },
        { "bad switch", Bytes::Of ({ 0x00, 0x6A }), "Database error: Switch file corrupt", false, 0 },
        { "empty", "", "Database error: Cannot read switch file", false, 0 },
    };
    for (auto const & c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case rewrites the switch and reads it with a new SwitchFile.
        Put ("switch.bin", c.bytes);
        SwitchFile sw;
        try
        {
            sw.Read (File ("switch.bin").c_str ());
            // A case that expects a failure but reads without one fails here.
            EXPECT_EQ (nullptr, c.failure);
            EXPECT_EQ (c.data1, sw.IsData1Current ());
            EXPECT_EQ (c.mark, sw.GetMark ());
        }
        catch (Win::Exception const & e)
        {
            EXPECT_EQ (c.failure ? c.failure : "(none)", ErrorText (e));
        }
    }
}

TEST_F (Transactions, CommitWritesTheOtherFileThenFlipsTheSwitch)
{
    struct Case
    {
        char const * name;
        std::string before;
        char const * written;
        char const * emptied;
        std::string after;
    } const cases [] = {
        { "one byte switch", Bytes::Of ({ 0xC6 }), "data2.bin", "data1.bin", Bytes::Of ({ 0x3A, 0x6A, 0 }) },
        { "mark carried", Bytes::Of ({ 0x3A, 0xD7 }), "data1.bin", "data2.bin", Bytes::Of ({ 0xC6, 0xD7, 0 }) },
    };
    for (auto const & c : cases)
    {
        SCOPED_TRACE (c.name);
        Put ("switch.bin", c.before);
        // Both data files start longer than the new section, to show that the written file is not
        // cut and the losing file is emptied.
        Put ("data1.bin", "old one, longer than the new section");
        Put ("data2.bin", "old two, longer than the new section");
        Recorder object;
        {
            // Construction begins the transaction on the object.
            WriteTransaction xact (object, _db);
            EXPECT_EQ (1, object.begun);
            xact.Commit ();
            EXPECT_EQ (1, object.committed);
            // The switch on disk already names the new file before destruction.
            EXPECT_EQ (c.after, Read ("switch.bin"));
        }
        EXPECT_EQ (0, object.aborted);
        // Written from offset 0; what lay beyond is left and ignored by readers.
        EXPECT_EQ (Section (), Read (c.written).substr (0, Section ().size ()));
        // The file that lost the switch is emptied.
        EXPECT_EQ ("", Read (c.emptied));
    }
}

TEST_F (Transactions, ReadTransactionOpensTheCurrentFileAndAborts)
{
    Put ("switch.bin", Bytes::Of ({ 0x3A, 0x6A, 0 }));
    Put ("data2.bin", "two");
    {
        // The switch names data2, so the deserializer reads data2's bytes.
        ReadTransaction xact (_object, _db);
        char buf [3];
        xact.GetDeserializer ().GetBytes (buf, 3);
        EXPECT_EQ ("two", std::string (buf, 3));
    }
    // Leaving a read transaction aborts it; nothing was committed.
    EXPECT_EQ (1, _object.aborted);
    EXPECT_EQ (0, _object.committed);
    // A missing current data file is an error, and nothing is created; a
    // failing construction leaves the object alone.
    TestKit::RemoveTree (File ("data2.bin"));
    ::SetLastError (0xdeadbeef);
    try
    {
        ReadTransaction xact (_object, _db);
        ADD_FAILURE () << "no failure";
    }
    catch (Win::Exception const & e)
    {
        EXPECT_STREQ ("File error: Cannot open file", e.GetText ());
        // The error names the path that failed to open and keeps the system's error code.
        EXPECT_EQ (File ("data2.bin"), e.GetObjectName ());
        EXPECT_EQ (static_cast<DWORD> (ERROR_FILE_NOT_FOUND), e.GetError ());
    }
    // The open asked only to read, so the missing file was not created.
    EXPECT_FALSE (TestKit::PathExists (File ("data2.bin")));
    Put ("switch.bin", "");
    // An empty switch file also fails the construction.
    EXPECT_THROW (ReadTransaction (_object, _db), Win::Exception);
    // Still 1: neither failed construction reached the object's abort.
    EXPECT_EQ (1, _object.aborted);
}

// A reader asks for nothing but reading: read-only files, and files that the
// product holds open as it does (reading and writing, sharing reading only),
// are read all the same, and the reader never stops the product's next open.
TEST_F (Transactions, ReadTransactionOnlyReads)
{
    Put ("switch.bin", Bytes::Of ({ 0xC6, 0x6A, 0 }));
    Put ("data1.bin", "one");
    // Both files are made read-only, so any request for write access would fail here.
    for (char const * name : { "switch.bin", "data1.bin" })
        ASSERT_TRUE (::SetFileAttributesA (File (name).c_str (), FILE_ATTRIBUTE_READONLY));
    {
        ReadTransaction xact (_object, _db);
        // The size of "one".
        EXPECT_EQ (3ul, xact.GetDeserializer ().GetSize ());
    }
    // Clears the attribute again, so the opens below, which ask to write, can succeed.
    for (char const * name : { "switch.bin", "data1.bin" })
        ::SetFileAttributesA (File (name).c_str (), FILE_ATTRIBUTE_NORMAL);

    // The product holds its files open as it does: reading and writing, sharing reading only.
    auto productOpen = [this] (char const * name) {
        // Asking to read and write while sharing only reading succeeds only if every other handle
        // on the file shares reading and writing. It also stops any later open that asks to write.
        return Win::FileHandle (::CreateFileA (File (name).c_str (), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                               nullptr, OPEN_EXISTING, 0, nullptr));
    };
    Win::FileHandle heldSwitch = productOpen ("switch.bin");
    Win::FileHandle heldData = productOpen ("data1.bin");
    // Both opens must succeed before the reader starts.
    ASSERT_TRUE (heldSwitch.IsValid () && heldData.IsValid ());
    {
        // The reader can open these files only by asking for nothing but reading, because the
        // product shares nothing else.
        ReadTransaction xact (_object, _db);
        EXPECT_TRUE (xact.IsData1Current ());
        // While the reader has them open, the product closes them and opens them again.
        heldSwitch.Reset ();
        heldData.Reset ();
        // The product can reopen for writing while the reader still holds its handles only if the
        // reader shares writing as well as reading.
        EXPECT_TRUE (productOpen ("switch.bin").IsValid ());
        EXPECT_TRUE (productOpen ("data1.bin").IsValid ());
    }
}

TEST_F (Transactions, EmptyDatabaseCommitsAsOne84ByteSection)
{
    FilePath catalog (_folder.Path ());
    TestKit::MakeDirs (_folder / "Database");
    { Catalog created (_folder.Path (), true); }
    // 84 bytes: a 12-byte header of id, version 3 and size 72, then a 72-byte body that begins
    // with the long -1 and is zero after it.
    std::string expected = Bytes::Of ({ 0x42, 0x4F, 0x4C, 0x47 }) + Bytes::Long (3) + Bytes::Long (72) +
                           Bytes::Long (-1) + std::string (72 - 4, '\0');
    EXPECT_EQ (expected, TestKit::ReadFile (_folder / "Database\\data2.bin"));
    // The switch ends in the three-byte form that SwitchFileForms reads as naming data2 with mark
    // 0x6A.
    EXPECT_EQ (Bytes::Of ({ 0x3A, 0x6A, 0 }), TestKit::ReadFile (_folder / "Database\\switch.bin"));
    // data1.bin exists and is empty.
    EXPECT_EQ ("", TestKit::ReadFile (_folder / "Database\\data1.bin"));
}

TEST_F (Transactions, SaveThatFailsLeavesTheSwitchAndEmptiesTheOtherFile)
{
    // The switch names data1 as current.
    Put ("switch.bin", Bytes::Of ({ 0xC6, 0x6A, 0 }));
    Put ("data1.bin", "current");
    Put ("data2.bin", "");
    // The third long fails, after 0 and 1 have been written to data2.
    _object.failAt = 2;
    try
    {
        WriteTransaction xact (_object, _db);
        xact.Commit ();
        ADD_FAILURE ();
    }
    catch (Win::Exception const & e)
    {
        EXPECT_STREQ ("Internal error: Cannot write to file.", e.GetText ());
    }
    EXPECT_EQ (1, _object.aborted);
    EXPECT_EQ (0, _object.committed);
    // The switch still names data1, data1 is untouched, and the partly written data2 is emptied
    // again.
    EXPECT_EQ (Bytes::Of ({ 0xC6, 0x6A, 0 }), Read ("switch.bin"));
    EXPECT_EQ ("current", Read ("data1.bin"));
    EXPECT_EQ ("", Read ("data2.bin"));
}

namespace
{
    // The switch write is made to fail for real: the file's handle is gone by
    // the time the commit writes through it.
    class SwitchLosingWrite : public WriteTransaction
    {
    public:
        using WriteTransaction::WriteTransaction;
        // Closes the protected switch handle, so the commit's write through it fails with an
        // invalid handle.
        void LoseSwitchHandle () { _switch.Close (); }
    };
}

// The switch write fails after the new data is on disk: whichever file the
// switch names must survive, so neither data file is emptied.
TEST_F (Transactions, FailedSwitchWriteLeavesBothDataFiles)
{
    Put ("switch.bin", Bytes::Of ({ 0xC6, 0x6A, 0 }));
    Put ("data1.bin", "current");
    Put ("data2.bin", "");
    try
    {
        SwitchLosingWrite xact (_object, _db);
        xact.LoseSwitchHandle ();
        xact.Commit ();
        ADD_FAILURE ();
    }
    catch (Win::Exception const & e)
    {
        EXPECT_STREQ ("Database error: Transaction commit failure - Cannot write to switch file", e.GetText ());
        // The system's error code from the failed switch write is kept in the exception.
        EXPECT_EQ (static_cast<DWORD> (ERROR_INVALID_HANDLE), e.GetError ());
    }
    EXPECT_EQ (1, _object.aborted);
    EXPECT_EQ (0, _object.committed);
    EXPECT_EQ (Bytes::Of ({ 0xC6, 0x6A, 0 }), Read ("switch.bin"));
    EXPECT_EQ ("current", Read ("data1.bin"));
    // The complete new section stays in data2, even though the switch still names data1.
    EXPECT_EQ (Section (), Read ("data2.bin"));
}

// Emptying the losing file fails while the save's failure travels up: the
// save's failure arrives, the process goes on.
TEST_F (Transactions, EmptyingFailureDuringAnotherFailureIsSwallowed)
{
    Put ("switch.bin", Bytes::Of ({ 0xC6, 0x6A, 0 }));
    Put ("data1.bin", "current");
    // The file is not empty, so a failed emptying shows in its size.
    Put ("data2.bin", "a file that stays mapped");
    // Shares reading and writing, so the transaction can still open the file to write it.
    HANDLE file = ::CreateFileA (File ("data2.bin").c_str (), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE (INVALID_HANDLE_VALUE, file);
    // A mapped view of a file stops its end from being set, so emptying this file must fail.
    HANDLE mapping = ::CreateFileMappingA (file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_NE (nullptr, mapping);
    void * view = ::MapViewOfFile (mapping, FILE_MAP_READ, 0, 0, 0);
    ASSERT_NE (nullptr, view);
    // The very first real write fails.
    _object.failAt = 0;
    try
    {
        WriteTransaction xact (_object, _db);
        xact.Commit ();
        ADD_FAILURE ();
    }
    catch (Win::Exception const & e)
    {
        EXPECT_STREQ ("Internal error: Cannot write to file.", e.GetText ());
    }
    // A mapped file cannot be cut: the emptying failed and was swallowed.
    EXPECT_NE (0u, ::GetFileSize (file, nullptr));
    ::UnmapViewOfFile (view);
    ::CloseHandle (mapping);
    ::CloseHandle (file);
    // The abort still runs exactly once.
    EXPECT_EQ (1, _object.aborted);
    // The switch and the current file are as before.
    EXPECT_EQ (Bytes::Of ({ 0xC6, 0x6A, 0 }), Read ("switch.bin"));
    EXPECT_EQ ("current", Read ("data1.bin"));
}
