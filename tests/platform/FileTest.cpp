/*
 * Exercises the File helpers, TempPath, FileIo and MappedFile in a fresh scratch folder for each
 * test. Holder keeps a file open with no sharing, which makes it resist deletion, so every delete
 * routine is tried on a plain, a read-only, a missing and a held file. Each delete routine must
 * leave the thread's last error at 0 whatever the outcome, which is checked by setting it nonzero
 * just before. Failures that raise are caught with CatchWin, and their text, object name and error
 * code compared.
 */
#include <windows.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/File.h"
#include "platform/TempPath.h"
#include "errors/Exception.h"
#include "support/CatchWin.h"
#include "support/ScratchFolder.h"

namespace
{
    class Files : public ::testing::Test
    {
    protected:
        TestKit::ScratchFolder dir { "files" };
        std::string Path (char const * name) const { return dir / name; }
    };

    // Holds a file open with no sharing at all, as a program using it would.
    class Holder
    {
    public:
        // Share mode 0 denies other opens and deletes while the handle is open, so deleting the
        // file fails with ERROR_SHARING_VIOLATION.
        explicit Holder (std::string const & path)
            : _h (::CreateFileA (path.c_str (), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr))
        {}
        // False when CreateFileA failed; tests assert it before relying on the hold.
        bool Holds () const { return _h.IsValid (); }

    private:
        Win::FileHandle _h;
    };

}

TEST_F (Files, TempPathHasNoTrailingSeparator)
{
    char buf [MAX_PATH + 1];
    // GetTempPathA returns the length without the terminator, and the path ends in a separator, so
    // len - 1 drops just that separator, as TempPath must.
    DWORD len = ::GetTempPathA (sizeof (buf), buf);
    ASSERT_GT (len, 1u);
    TempPath temp;
    EXPECT_EQ (std::string (buf, len - 1), temp.Text ());
}

TEST_F (Files, ExistsForFilesAndFolders)
{
    TestKit::WriteFile (Path ("a.txt"));
    EXPECT_TRUE (File::Exists (Path ("a.txt").c_str ()));
    EXPECT_TRUE (File::Exists (dir.Path ().c_str ()));
    EXPECT_FALSE (File::Exists (Path ("missing").c_str ()));
}

TEST_F (Files, DeleteNoExCases)
{
    for (bool readOnly : { false, true })
    {
        std::string const file = Path (readOnly ? "ro.txt" : "plain.txt");
        TestKit::WriteFile (file, "x", readOnly);
        ::SetLastError (0xdeadbeef);
        EXPECT_TRUE (File::DeleteNoEx (file.c_str ())) << file;
        EXPECT_EQ (0u, ::GetLastError ());
        EXPECT_FALSE (TestKit::PathExists (file));
    }

    ::SetLastError (0xdeadbeef);
    // A file that is already missing counts as deleted.
    EXPECT_TRUE (File::DeleteNoEx (Path ("missing.txt").c_str ()));
    EXPECT_EQ (0u, ::GetLastError ());

    TestKit::WriteFile (Path ("used.txt"));
    Holder holder (Path ("used.txt"));
    ASSERT_TRUE (holder.Holds ());
    ::SetLastError (0xdeadbeef);
    // The held file makes DeleteNoEx report failure without raising, and the file stays.
    EXPECT_FALSE (File::DeleteNoEx (Path ("used.txt").c_str ()));
    EXPECT_EQ (0u, ::GetLastError ());
    EXPECT_TRUE (TestKit::PathExists (Path ("used.txt")));
}

TEST_F (Files, TryDeleteTellsHowItWent)
{
    TestKit::WriteFile (Path ("plain.txt"));
    TestKit::WriteFile (Path ("ro.txt"), "x", true);
    TestKit::WriteFile (Path ("used.txt"));
    Holder holder (Path ("used.txt"));
    ASSERT_TRUE (holder.Holds ());
    // Each path with the code TryDelete must return and whether the file survives; a missing
    // folder gives ERROR_PATH_NOT_FOUND, not ERROR_FILE_NOT_FOUND, and IsNotFound accepts both.
    struct Case
    {
        std::string path;
        DWORD error;
        bool stays;
    } const cases [] = {
        { Path ("plain.txt"), ERROR_SUCCESS, false },
        { Path ("ro.txt"), ERROR_SUCCESS, false },
        { Path ("missing.txt"), ERROR_FILE_NOT_FOUND, false },
        { Path ("no folder\\missing.txt"), ERROR_PATH_NOT_FOUND, false },
        { Path ("used.txt"), ERROR_SHARING_VIOLATION, true },
    };
    for (Case const & c : cases)
    {
        SCOPED_TRACE (c.path);
        ::SetLastError (0xdeadbeef);
        EXPECT_EQ (c.error, File::TryDelete (c.path.c_str ()));
        EXPECT_EQ (0u, ::GetLastError ());
        EXPECT_EQ (c.stays, TestKit::PathExists (c.path));
    }
    EXPECT_TRUE (File::IsNotFound (ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE (File::IsNotFound (ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE (File::IsNotFound (ERROR_SHARING_VIOLATION));
}

TEST_F (Files, DeleteRaisesOnlyForAFileThatResists)
{
    // A missing file raises nothing; of these cases only the held file makes Delete raise.
    EXPECT_NO_THROW (File::Delete (Path ("missing.txt").c_str ()));

    TestKit::WriteFile (Path ("ro.txt"), "x", true);
    File::Delete (Path ("ro.txt").c_str ());
    EXPECT_FALSE (TestKit::PathExists (Path ("ro.txt")));

    TestKit::WriteFile (Path ("used.txt"));
    Holder holder (Path ("used.txt"));
    // The exception carries the file's path as its object name and the error that stopped the
    // delete.
    Win::Exception e = TestKit::CatchWin ([&] { File::Delete (Path ("used.txt").c_str ()); });
    EXPECT_STREQ ("File error: Cannot delete file.", e.GetText ());
    EXPECT_EQ (Path ("used.txt"), e.GetObjectName ());
    EXPECT_EQ (static_cast<DWORD> (ERROR_SHARING_VIOLATION), e.GetError ());
}

TEST_F (Files, CopyOverwritesAReadOnlyDestination)
{
    TestKit::WriteFile (Path ("src.bin"), "new content");
    TestKit::WriteFile (Path ("dst.bin"), "old", true);
    // The destination is read-only, yet the copy replaces its content.
    File::Copy (Path ("src.bin").c_str (), Path ("dst.bin").c_str ());
    EXPECT_EQ ("new content", TestKit::ReadFile (Path ("dst.bin")));

    Win::Exception e = TestKit::CatchWin ([&] { File::Copy (Path ("none.bin").c_str (), Path ("dst2.bin").c_str ()); });
    EXPECT_STREQ ("Cannot copy file", e.GetText ());
    // A failed copy names both paths in one object name, source first, separated by a newline.
    EXPECT_EQ ("from: " + Path ("none.bin") + "\nto: " + Path ("dst2.bin"), e.GetObjectName ());
    EXPECT_EQ (static_cast<DWORD> (ERROR_FILE_NOT_FOUND), e.GetError ());
}

TEST_F (Files, MakeReadWriteClearsOnlyTheReadOnlyBit)
{
    TestKit::WriteFile (Path ("ro.txt"), "x", true);
    ::SetFileAttributesA (Path ("ro.txt").c_str (), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    File::MakeReadWrite (Path ("ro.txt").c_str ());
    DWORD attr = ::GetFileAttributesA (Path ("ro.txt").c_str ());
    EXPECT_EQ (0u, attr & FILE_ATTRIBUTE_READONLY);
    EXPECT_NE (0u, attr & FILE_ATTRIBUTE_HIDDEN);
    // A missing file is not an error here.
    EXPECT_NO_THROW (File::MakeReadWrite (Path ("missing").c_str ()));
}

TEST_F (Files, OpenCreatesAMissingFileEmpty)
{
    FileIo file;
    file.Open (Path ("new.bin").c_str ());
    EXPECT_TRUE (file.IsOpen ());
    EXPECT_EQ (0u, file.GetSize ());
    file.Close ();
    EXPECT_FALSE (file.IsOpen ());
    file.Close (); // closing a closed file does nothing
    EXPECT_TRUE (TestKit::PathExists (Path ("new.bin")));

    // Folders on the path do not exist, so Open raises and the object stays closed.
    Win::Exception e = TestKit::CatchWin ([&] { file.Open (Path ("no\\such\\folder\\f.bin").c_str ()); });
    EXPECT_STREQ ("File error: Cannot open file", e.GetText ());
    EXPECT_EQ (Path ("no\\such\\folder\\f.bin"), e.GetObjectName ());
    EXPECT_NE (0u, e.GetError ());
    EXPECT_FALSE (file.IsOpen ());
}

TEST_F (Files, ReadWriteAndPosition)
{
    FileIo file;
    file.Open (Path ("io.bin").c_str ());
    // Write leaves the position at the end, 6, and SetPosition returns the new position.
    file.Write ("abcdef", 6);
    EXPECT_EQ (6u, file.GetPosition ());
    EXPECT_EQ (2u, file.SetPosition (2));
    char buf [4] = {};
    // Reads bytes 2 to 4, cde, leaving the position at 5.
    file.Read (buf, 3);
    EXPECT_EQ (0, std::memcmp (buf, "cde", 3));
    EXPECT_EQ (6u, file.GetSize ());

    // From position 5 only one byte remains, so reading 4 raises instead of returning fewer bytes.
    Win::Exception e = TestKit::CatchWin ([&] { file.Read (buf, 4); });
    EXPECT_STREQ ("Corrupt file: Attempt to read past end-of-file.", e.GetText ());

    // Empty truncates the file to 0 bytes and moves the position back to 0.
    file.Empty ();
    EXPECT_EQ (0u, file.GetSize ());
    EXPECT_EQ (0u, file.GetPosition ());
}

// Close is checked both before any Open and after one, with IsOpen following each step.
TEST_F (Files, MappedFileClosesWhatItHolds)
{
    MappedFile mapped;
    mapped.Close (); // closed: nothing to do
    mapped.Open (Path ("m.bin").c_str ());
    EXPECT_TRUE (mapped.IsOpen ());
    mapped.Close ();
    EXPECT_FALSE (mapped.IsOpen ());
}
