/*
 * Tests the folder layer: FileIter and FolderIter walk a wildcard pattern through AtEnd, Advance
 * and GetName, IsFolderEmpty lists a folder, and DeleteListedFiles removes named files. Each test
 * works in a fresh TestKit::ScratchFolder held by the Folders fixture and builds its entries with
 * TestKit helpers. Listings are compared as sets of names, so their order does not matter.
 * Failures are caught as Win::Exception through TestKit::CatchWin and checked for text, object
 * name and system error code.
 */
#include <windows.h>

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/FileIter.h"
#include "platform/Folder.h"
#include "errors/Exception.h"
#include "support/CatchWin.h"
#include "support/ScratchFolder.h"

namespace
{
    class Folders : public ::testing::Test
    {
    protected:
        TestKit::ScratchFolder dir { "folders" };
        // Returns the scratch folder's path, or that path one step down into rel when rel is
        // given; the default null gives the scratch folder itself.
        FilePath Folder (char const * rel = nullptr) const
        {
            FilePath p (dir.Path ());
            if (rel != nullptr)
                p.DirDown (rel);
            return p;
        }
    };

    // Collects every name an iterator yields for the pattern, so FileIter and FolderIter can be
    // checked as unordered sets through the AtEnd/Advance/GetName protocol they share.
    template <class Iter>
    std::set<std::string> List (char const * pattern)
    {
        std::set<std::string> names;
        for (Iter it (pattern); !it.AtEnd (); it.Advance ())
            names.insert (it.GetName ());
        return names;
    }

}

TEST_F (Folders, ListingsOfFilesAndFolders)
{
    TestKit::WriteFile (dir / "a.txt");
    TestKit::WriteFile (dir / ".hidden");
    TestKit::MakeDirs (dir / "sub");
    TestKit::MakeDirs (dir / "..dots");
    FilePath p = Folder ();

    // Every entry but the leading dot entries.
    std::set<std::string> files = List<FileIter> (p.GetAllFilesPath ());
    // FileIter yields folders as well as files, so "sub" appears here.
    EXPECT_EQ (1u, files.count ("a.txt"));
    EXPECT_EQ (1u, files.count ("sub"));
    EXPECT_EQ (0u, files.count ("."));
    EXPECT_EQ (0u, files.count (".."));

    std::set<std::string> folders = List<FolderIter> (p.GetAllFilesPath ());
    EXPECT_EQ (1u, folders.count ("sub"));
    // A folder whose name starts with two dots is listed; only the exact "." and ".." entries are
    // dropped.
    EXPECT_EQ (1u, folders.count ("..dots"));
    EXPECT_EQ (0u, folders.count ("a.txt"));
    EXPECT_EQ (0u, folders.count ("."));
    EXPECT_EQ (0u, folders.count (".."));

    // The full path of one file lists just that file.
    EXPECT_EQ (std::set<std::string> { "a.txt" }, List<FileIter> (p.GetFilePath ("a.txt")));
}

TEST_F (Folders, ListingFailures)
{
    ::SetLastError (0xdeadbeef);
    // A pattern that matches nothing in an existing folder gives an iterator already at its end,
    // and the last error left behind is 0, not the marker set above.
    FileIter none ((dir / "*.nothing").c_str ());
    EXPECT_TRUE (none.AtEnd ());
    EXPECT_EQ (0u, ::GetLastError ());

    // Unlike FileIter, a pattern that matches nothing in a folder that exists raises.
    std::string nothing = dir / "*.nothing";
    Win::Exception noFolders = TestKit::CatchWin ([&] { FolderIter it (nothing.c_str ()); });
    EXPECT_STREQ ("Cannot list folders.", noFolders.GetText ());
    EXPECT_EQ (nothing, noFolders.GetObjectName ());
    EXPECT_EQ (static_cast<DWORD> (ERROR_FILE_NOT_FOUND), noFolders.GetError ());

    // In a folder that does not exist, both iterators raise, and the exception keeps the full
    // pattern as its object name.
    std::string pattern = dir / "missing\\*.*";
    Win::Exception files = TestKit::CatchWin ([&] { FileIter it (pattern.c_str ()); });
    EXPECT_STREQ ("Cannot list files.", files.GetText ());
    EXPECT_EQ (pattern, files.GetObjectName ());
    EXPECT_EQ (static_cast<DWORD> (ERROR_PATH_NOT_FOUND), files.GetError ());

    Win::Exception folders = TestKit::CatchWin ([&] { FolderIter it (pattern.c_str ()); });
    EXPECT_STREQ ("Cannot list folders.", folders.GetText ());
    EXPECT_EQ (pattern, folders.GetObjectName ());
}

TEST_F (Folders, IsFolderEmpty)
{
    TestKit::MakeDirs (dir / "empty");
    EXPECT_TRUE (IsFolderEmpty (Folder ("empty")));

    TestKit::WriteFile (dir / "file\\one.txt");
    EXPECT_FALSE (IsFolderEmpty (Folder ("file")));

    TestKit::MakeDirs (dir / "folder\\sub");
    EXPECT_FALSE (IsFolderEmpty (Folder ("folder")));

    // A missing folder raises the folder-listing error, naming the *.* pattern that IsFolderEmpty
    // built from the folder path.
    Win::Exception e = TestKit::CatchWin ([&] { IsFolderEmpty (Folder ("missing")); });
    EXPECT_STREQ ("Cannot list folders.", e.GetText ());
    EXPECT_EQ (dir / "missing\\*.*", e.GetObjectName ());
}

TEST_F (Folders, DeleteListedFilesDeletesOnlyTheListAndNeverRaises)
{
    TestKit::WriteFile (dir / "Help\\index.html");
    TestKit::WriteFile (dir / "Help\\intro.html", "x", true);
    TestKit::WriteFile (dir / "Help\\mine.txt");
    // The list ends at the null entry; missing.html is absent on disk, which must neither raise
    // nor leave a nonzero last error.
    char const * const names [] = { "index.html", "intro.html", "missing.html", nullptr };
    ::SetLastError (0xdeadbeef);
    DeleteListedFiles (names, Folder ("Help"));
    EXPECT_EQ (0u, ::GetLastError ());
    EXPECT_FALSE (TestKit::PathExists (dir / "Help\\index.html"));
    EXPECT_FALSE (TestKit::PathExists (dir / "Help\\intro.html"));
    // A file not named in the list survives.
    EXPECT_TRUE (TestKit::PathExists (dir / "Help\\mine.txt"));
}
