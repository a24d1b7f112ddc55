/*
 * Checks FilePath, which holds a folder and builds file paths inside it, and the PathShape helpers
 * that classify, compare and measure path text. Change and the constructor store the folder with
 * one trailing separator dropped, and FolderLength tracks its length. GetDir and GetFilePath build
 * text from that folder but leave it unchanged, which the tests confirm by reading Text and
 * FolderLength again. DirDown and DirUp add and remove one component.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/FilePath.h"
#include "platform/PathShape.h"

namespace
{
    struct ChangeCase
    {
        char const * given;
        char const * text;
        unsigned folderLen;
        char const * dir;
        char const * fileX;
    };

    ChangeCase const changeCases [] = {
        { "C:\\Temp\\", "C:\\Temp", 7, "C:\\Temp", "C:\\Temp\\x" },
        { "C:\\Temp/", "C:\\Temp", 7, "C:\\Temp", "C:\\Temp\\x" },
        { "C:\\", "C:", 2, "C:\\", "C:\\x" },
        { "C:\\Temp\\\\", "C:\\Temp\\", 8, "C:\\Temp\\", "C:\\Temp\\\\x" },   // only one separator is dropped
        { "", "", 0, "", "x" },
        { "D:\\Tools\\Product", "D:\\Tools\\Product", 16, "D:\\Tools\\Product", "D:\\Tools\\Product\\x" },
    };
}

class FilePathChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P (FilePathChange, DropsOneTrailingSeparator)
{
    ChangeCase const & c = GetParam ();
    FilePath path;
    path.Change (c.given);
    EXPECT_EQ (c.text, path.Text ());
    EXPECT_EQ (c.folderLen, path.FolderLength ());
    EXPECT_STREQ (c.dir, path.GetDir ());
    // Checked again after GetDir: building the directory text leaves the stored length unchanged.
    EXPECT_EQ (c.folderLen, path.FolderLength ());
    EXPECT_STREQ (c.fileX, path.GetFilePath ("x"));
}

INSTANTIATE_TEST_SUITE_P (Table, FilePathChange, ::testing::ValuesIn (changeCases));

TEST (FilePath, ComposesEachFileInTheFolderAlone)
{
    FilePath path ("C:\\Program Files\\Vantrel");
    EXPECT_STREQ ("C:\\Program Files\\Vantrel\\Vantrel.exe", path.GetFilePath ("Vantrel.exe"));
    EXPECT_STREQ ("C:\\Program Files\\Vantrel\\Dispatcher.exe", path.GetFilePath ("Dispatcher.exe"));
    EXPECT_STREQ ("C:\\Program Files\\Vantrel\\*.*", path.GetAllFilesPath ());
    // A name that starts with a separator gets no second one; its own backslash or forward slash
    // is kept as given.
    EXPECT_STREQ ("C:\\Program Files\\Vantrel\\lead", path.GetFilePath ("\\lead"));
    EXPECT_STREQ ("C:\\Program Files\\Vantrel/slash", path.GetFilePath ("/slash"));
    // Composing names never changes the folder.
    EXPECT_STREQ ("C:\\Program Files\\Vantrel", path.GetDir ());
}

TEST (FilePath, EmptyPathGivesBareNames)
{
    FilePath path;
    EXPECT_STREQ ("Uninstall.exe", path.GetFilePath ("Uninstall.exe"));
    // On an empty path, DirDown yields the bare component with no leading separator, and its 4
    // characters become the folder length.
    path.DirDown ("Help");
    EXPECT_EQ ("Help", path.Text ());
    EXPECT_EQ (4u, path.FolderLength ());
}

TEST (FilePath, DirDownAndUpReturnToTheStart)
{
    FilePath path ("C:\\Vantrel");
    // DirDown extends the folder, not the name that GetFilePath appended behind it.
    path.GetFilePath ("some.txt"); // leaves a name behind the folder part
    path.DirDown ("Help");
    EXPECT_EQ ("C:\\Vantrel\\Help", path.Text ());
    EXPECT_STREQ ("C:\\Vantrel\\Help\\index.html", path.GetFilePath ("index.html"));
    // DirUp cuts at the last separator: C:\Vantrel\Help goes back to C:\Vantrel, 10 characters,
    // and then to C:.
    path.DirUp ();
    EXPECT_EQ ("C:\\Vantrel", path.Text ());
    EXPECT_EQ (10u, path.FolderLength ());
    path.DirUp ();
    EXPECT_EQ ("C:", path.Text ());
    path.DirUp ();
    EXPECT_EQ ("C:", path.Text ()); // no separator left: unchanged
}

TEST (FilePath, ChangeFromAnotherPathTakesItsFolder)
{
    FilePath other ("C:\\Vantrel");
    other.GetFilePath ("Vantrel.exe");
    FilePath path;
    // Only the other path's folder is taken, not the file name it last composed.
    path.Change (other);
    EXPECT_EQ ("C:\\Vantrel", path.Text ());

    FilePath drive ("E:\\");
    path.Change (drive);
    EXPECT_EQ ("E:", path.Text ()); // its GetDir gives "E:\", whose separator is dropped again
    path.Clear ();
    EXPECT_TRUE (path.IsEmpty ());
    EXPECT_EQ ("", path.Text ());
}

TEST (PathShapes, Classify)
{
    struct Case { char const * path; PathShape shape; };
    Case const cases [] =
    {
        { "", PathShape::Empty },
        { ".", PathShape::Relative },
        { "..", PathShape::Relative },
        { "Catalog", PathShape::Relative },
        { "Catalog\\x", PathShape::Relative },
        { "C:", PathShape::DriveRelative },
        { "C:x", PathShape::DriveRelative },
        { "C:.", PathShape::DriveRelative },
        { "\\x", PathShape::Rooted },
        { "/x", PathShape::Rooted },
        { "\\", PathShape::Rooted },
        { "C:\\x", PathShape::DriveAbsolute },
        { "c:/x", PathShape::DriveAbsolute },
        { "C:\\x\\..", PathShape::DriveAbsolute },
        { "\\\\server\\share\\x", PathShape::Unc },
        { "//server/share", PathShape::Unc },
        { "\\\\?\\C:\\x", PathShape::Device },
        { "\\\\.\\C:", PathShape::Device },
        { "1:\\x", PathShape::Relative },
    };
    for (Case const & c : cases)
    {
        SCOPED_TRACE (c.path);
        EXPECT_EQ (static_cast<int> (c.shape), static_cast<int> (ClassifyPath (c.path)));
    }
}

TEST (PathShapes, SameOrAbove)
{
    struct Case { char const * path; char const * folder; bool above; };
    // Letter case and a trailing separator are ignored, and / counts as \. Only whole components
    // match, so C:\Win and C:\Windows2 are not above C:\Windows, and an empty string on either
    // side never is.
    Case const cases [] =
    {
        { "C:\\Windows", "C:\\Windows", true },
        { "c:\\windows\\", "C:\\Windows", true },
        { "C:\\Windows", "C:\\Windows\\System32", true },
        { "C:/Users", "C:\\Users\\Public\\Desktop", true },
        { "C:\\Windows\\Vantrel", "C:\\Windows", false },
        { "C:\\Win", "C:\\Windows", false },
        { "C:\\Windows2", "C:\\Windows", false },
        { "D:\\Windows", "C:\\Windows", false },
        { "", "C:\\Windows", false },
        { "C:\\Windows", "", false },
    };
    for (Case const & c : cases)
    {
        SCOPED_TRACE (std::string (c.path) + " | " + c.folder);
        EXPECT_EQ (c.above, IsSameOrAbove (c.path, c.folder));
        // The deletion's checks pass over folders less deep than the path.
        if (c.above)
        {
            EXPECT_LE (PathDepth (c.path), PathDepth (c.folder));
        }
    }
}

TEST (PathShapes, Depth)
{
    struct Case { char const * path; std::size_t depth; };
    Case const cases [] =
    {
        { "", 0 },
        { "C:", 0 },
        { "C:\\", 0 },
        { "C:\\Windows", 1 },
        { "C:\\Windows\\\\", 1 },
        { "c:/users/Public/Desktop/", 3 },
        { "C:\\Program Files (x86)\\Quorvance\\Catalog", 3 },
        { "\\\\server\\share\\x", 4 },
    };
    for (Case const & c : cases)
    {
        SCOPED_TRACE (c.path);
        EXPECT_EQ (c.depth, PathDepth (c.path));
    }
}

TEST (PathShapes, Wildcards)
{
    // Either * or ? counts as a wildcard.
    EXPECT_TRUE (HasWildcard ("C:\\x\\*.*"));
    EXPECT_TRUE (HasWildcard ("C:\\x?"));
    EXPECT_FALSE (HasWildcard ("C:\\x\\y"));
}
