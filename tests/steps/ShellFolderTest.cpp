/*
 * Tests ShellFolder, which looks up an all-users shell folder and falls back to a user folder,
 * together with its error naming and description table. Also tests the deletion guard made of
 * ShellDelete, IsBareRoot and ResolveDeletionTarget. The guard must refuse roots, wildcards,
 * overlong paths, paths that depend on the current folder or drive, dot segments that climb to a
 * root, and the system's own folders and the folders above them. A full path it accepts is folded
 * to a canonical form, and that form is what gets deleted. Lookup overrides replace the
 * special-folder lookup, and the fixture's TearDown removes them. DeletionTree places canary files
 * above and beside the target, so a wrong deletion shows as a missing canary.
 */
#include <windows.h>
#include <shlobj.h>
#include <userenv.h>

#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StepsKit.h"
#include "platform/File.h"
#include "platform/DeletionTarget.h"
#include "platform/ShellFolder.h"
#include "errors/Exception.h"
#include "support/ScratchFolder.h"

namespace
{
    // The three all-users folders the shortcut step uses, and the ones NoCommonFolders makes
    // unavailable.
    bool IsCommonFolder (int csidl)
    {
        switch (csidl)
        {
        case CSIDL_COMMON_DESKTOPDIRECTORY:
        case CSIDL_COMMON_STARTUP:
        case CSIDL_COMMON_PROGRAMS:
            return true;
        }
        return false;
    }

    // A system without all-users folders.
    HRESULT WINAPI NoCommonFolders (HWND owner, int csidl, LPITEMIDLIST * idList)
    {
        if (IsCommonFolder (csidl))
        {
            ::SetLastError (ERROR_FILE_NOT_FOUND);
            return E_FAIL;
        }
        return ::SHGetSpecialFolderLocation (owner, csidl, idList);
    }

    // A system where no folder can be resolved.
    HRESULT WINAPI NoFolders (HWND, int, LPITEMIDLIST *)
    {
        ::SetLastError (ERROR_FILE_NOT_FOUND);
        return E_FAIL;
    }

    class ShellFolders : public ::testing::Test
    {
    protected:
        void TearDown () override { SetSpecialFolderLookupForTest (nullptr); }
        StepsKit::ComScope _com;
    };

    // The folder asked for, the fallback passed to ShellFolder, and the user folder read directly
    // for the expected path.
    struct FallbackCase
    {
        int folder;
        int fallback;
        int userFolder;
    };
}

TEST_F (ShellFolders, AllUsersFolderFirstUserFolderOnlyWhenThereIsNone)
{
    FallbackCase const cases [] =
    {
        { CSIDL_COMMON_DESKTOPDIRECTORY, CSIDL_DESKTOPDIRECTORY, CSIDL_DESKTOPDIRECTORY },
        { CSIDL_COMMON_STARTUP, CSIDL_STARTUP, CSIDL_STARTUP },
        { CSIDL_COMMON_PROGRAMS, CSIDL_PROGRAMS, CSIDL_PROGRAMS },
    };
    for (FallbackCase const & c : cases)
    {
        SCOPED_TRACE (SpecialFolderDescription (c.folder));
        std::string common = StepsKit::SpecialFolder (c.folder);
        std::string user = StepsKit::SpecialFolder (c.userFolder);
        // The two paths must differ, or the test could not tell which folder the lookup returned.
        ASSERT_NE (common, user);

        // Reset on each pass, because the previous pass left NoCommonFolders installed.
        SetSpecialFolderLookupForTest (nullptr);
        FilePath path;
        ASSERT_TRUE (ShellFolder (c.folder, c.fallback).GetPath (path));
        EXPECT_EQ (common, path.Text ());

        SetSpecialFolderLookupForTest (NoCommonFolders);
        FilePath fallbackPath;
        ASSERT_TRUE (ShellFolder (c.folder, c.fallback).GetPath (fallbackPath));
        // With the common folder unavailable, the fallback's path is returned instead.
        EXPECT_EQ (user, fallbackPath.Text ());
    }
}

TEST_F (ShellFolders, FailureNamesTheLastFolderTried)
{
    SetSpecialFolderLookupForTest (NoFolders);
    try
    {
        // Both the common and the fallback lookups fail. The exception names the fallback, the
        // last folder tried, and carries the lookup's error.
        ShellFolder folder (CSIDL_COMMON_DESKTOPDIRECTORY, CSIDL_DESKTOPDIRECTORY);
        FAIL () << "no exception";
    }
    catch (Win::Exception e)
    {
        EXPECT_STREQ ("Couldn't access shell folder", e.GetText ());
        EXPECT_STREQ ("Desktop folder", e.GetObjectName ());
        EXPECT_EQ (static_cast<DWORD> (ERROR_FILE_NOT_FOUND), e.GetError ());
    }
    try
    {
        ShellFolder folder (CSIDL_COMMON_PROGRAMS, ShellFolder::NoFallback);
        FAIL () << "no exception";
    }
    catch (Win::Exception e)
    {
        // With NoFallback, the common folder itself was the last one tried.
        EXPECT_STREQ ("Programs folder (under Start menu in All Users profile)", e.GetObjectName ());
    }
}

TEST_F (ShellFolders, DescriptionTable)
{
    // A value that is not in the table gives nullptr, not an empty text.
    EXPECT_EQ (nullptr, SpecialFolderDescription (28));
    EXPECT_STREQ ("Alternate Common Startup folder", SpecialFolderDescription (CSIDL_COMMON_ALTSTARTUP));
    EXPECT_STREQ ("Desktop (namespace root)", SpecialFolderDescription (CSIDL_DESKTOP));
    EXPECT_STREQ ("Startup folder (user profile)", SpecialFolderDescription (CSIDL_STARTUP));
    EXPECT_STREQ ("Templates folder", SpecialFolderDescription (CSIDL_TEMPLATES));
}

TEST_F (ShellFolders, VirtualFolderHasNoPath)
{
    // GetPath leaves the path untouched when the folder has no file-system location.
    FilePath path ("C:\\untouched");
    EXPECT_FALSE (ShellFolder (CSIDL_DRIVES, ShellFolder::NoFallback).GetPath (path));
    EXPECT_EQ ("C:\\untouched", path.Text ());
}

TEST_F (ShellFolders, ShellDeleteRemovesATreeSilently)
{
    TestKit::ScratchFolder scratch ("steps-shell-delete");
    std::string tree = scratch / "tree";
    TestKit::WriteFile (tree + "\\a.txt");
    TestKit::WriteFile (tree + "\\sub\\deeper\\b.txt", "x", true);
    TestKit::WriteFile (scratch / "beside.txt");

    ::SetLastError (0xdeadbeef);
    // The tree and its nested subfolders go as one. A sibling file in the same scratch folder is
    // not touched.
    bool deleted = ShellDelete (nullptr, tree.c_str ());
    EXPECT_EQ (0u, ::GetLastError ());
    EXPECT_TRUE (deleted);
    EXPECT_FALSE (TestKit::PathExists (tree));
    EXPECT_TRUE (TestKit::PathExists (scratch / "beside.txt"));

    // A second delete finds nothing and reports false.
    EXPECT_FALSE (ShellDelete (nullptr, tree.c_str ()));
}

TEST_F (ShellFolders, ShellDeleteRefusesRootsPatternsAndOverlongPaths)
{
    // Empty text, bare separators, drive letters with or without a separator and share roots are
    // all bare roots.
    char const * const roots [] = { "", "\\", "/", "C:", "C:\\", "c:/", "C:\\\\", "\\\\server\\share", "\\\\server\\share\\" };
    for (char const * root : roots)
    {
        SCOPED_TRACE (root);
        EXPECT_TRUE (IsBareRoot (root));
    }
    char const * const notRoots [] = { "C:\\Vantrel", "\\Vantrel", "\\\\server\\share\\Vantrel", "Catalog" };
    for (char const * path : notRoots)
    {
        SCOPED_TRACE (path);
        EXPECT_FALSE (IsBareRoot (path));
    }
    // A drive that does not exist: a refusal must not depend on the shell failing.
    EXPECT_FALSE (ShellDelete (nullptr, "Q:\\"));

    TestKit::ScratchFolder scratch ("steps-shell-long");
    // The file a cut-off copy of the long path would name must survive.
    std::string cut = scratch / "";
    // Padded to MAX_PATH - 1 characters in total, the longest name this file can have. tooLong
    // adds two more, giving 261, and a path cut at the limit would name this file.
    cut += std::string (MAX_PATH - 1 - cut.size (), 'a');
    TestKit::WriteFile (cut);
    std::string tooLong = cut + std::string (2, 'a');   // 261 characters
    EXPECT_FALSE (ShellDelete (nullptr, tooLong.c_str ()));
    EXPECT_TRUE (TestKit::PathExists (cut));

    TestKit::WriteFile (scratch / "one.txt");
    std::string pattern = scratch / "*.txt";
    // A wildcard pattern is refused, and the file it would match survives.
    EXPECT_FALSE (ShellDelete (nullptr, pattern.c_str ()));
    EXPECT_TRUE (TestKit::PathExists (scratch / "one.txt"));
}

namespace
{
    // The process's current folder, for one scope.
    class CurrentFolder
    {
    public:
        explicit CurrentFolder (std::string const & path)
        {
            // Three times MAX_PATH leaves room for a long current folder. The destructor restores
            // it even when a check fails.
            char buf [MAX_PATH * 3] = {};
            ::GetCurrentDirectoryA (sizeof (buf), buf);
            _previous = buf;
            EXPECT_TRUE (::SetCurrentDirectoryA (path.c_str ())) << path;
        }
        ~CurrentFolder () { ::SetCurrentDirectoryA (_previous.c_str ()); }

    private:
        std::string _previous;
    };

    // scratch\above.txt, scratch\level\beside.txt and the target
    // scratch\level\Catalog with a file and a sub-folder.
    struct DeletionTree
    {
        // beside and target are built from level, so level must be declared before them, as it is.
        explicit DeletionTree (TestKit::ScratchFolder const & scratch)
            : above (scratch / "above.txt"),
              level (scratch / "level"),
              beside (level + "\\beside.txt"),
              target (level + "\\Catalog")
        {
            TestKit::WriteFile (above);
            TestKit::WriteFile (beside);
            TestKit::WriteFile (target + "\\inner\\file.txt");
        }
        void ExpectCanariesSurvive () const
        {
            EXPECT_TRUE (TestKit::PathExists (above));
            EXPECT_TRUE (TestKit::PathExists (beside));
        }

        std::string above;
        std::string level;
        std::string beside;
        std::string target;
    };
}

// Texts that name the target only through the current folder or drive.
TEST_F (ShellFolders, ShellDeleteRefusesPathsThatAreNotFull)
{
    TestKit::ScratchFolder scratch ("steps-shell-shapes");
    DeletionTree tree (scratch);
    // The drive letter and colon, and the rest of the path starting at its root separator. Each is
    // incomplete on its own.
    std::string const drive = tree.target.substr (0, 2);
    std::string const rooted = tree.target.substr (2);
    struct Shape
    {
        std::string text;
        std::string current;
    } const shapes [] =
    {
        { ".", tree.target },
        { "..", tree.target + "\\inner" },
        { "Catalog", tree.level },
        { "Catalog\\", tree.level },
        { drive + "Catalog", tree.level },
        { drive + ".", tree.target },
        { rooted, tree.level },
        { "", tree.target },
    };
    for (Shape const & shape : shapes)
    {
        SCOPED_TRACE ("\"" + shape.text + "\" from " + shape.current);
        {
            CurrentFolder current (shape.current);
            ::SetLastError (0xdeadbeef);
            // Refused, with the last error left at zero: a refusal sets no error.
            EXPECT_FALSE (ShellDelete (nullptr, shape.text.c_str ()));
            EXPECT_EQ (0u, ::GetLastError ());
        }
        EXPECT_TRUE (TestKit::PathExists (tree.target + "\\inner\\file.txt"));
        tree.ExpectCanariesSurvive ();
    }
}

// Dot segments and other spellings are folded before the refusals, and the
// folded path is what goes.
TEST_F (ShellFolders, ShellDeleteDeletesTheCanonicalPath)
{
    TestKit::ScratchFolder scratch ("steps-shell-canonical");
    DeletionTree tree (scratch);
    // Each spelling folds to the target path. The inner file is rewritten each pass because the
    // previous pass deleted the tree.
    std::string const spellings [] =
    {
        tree.target + "\\inner\\..\\.",
        tree.level + "/Catalog/",
        tree.target + "\\.\\inner\\..\\..\\Catalog",
    };
    for (std::string const & spelling : spellings)
    {
        SCOPED_TRACE (spelling);
        TestKit::WriteFile (tree.target + "\\inner\\file.txt");
        std::string resolved;
        EXPECT_TRUE (ResolveDeletionTarget (spelling.c_str (), resolved));
        EXPECT_EQ (tree.target, resolved);
        EXPECT_TRUE (ShellDelete (nullptr, spelling.c_str ()));
        EXPECT_FALSE (TestKit::PathExists (tree.target));
        tree.ExpectCanariesSurvive ();
    }
}

// Full paths whose canonical form is a root. A refusal is first checked
// without deleting anything: a fault here must not take a drive with it.
TEST_F (ShellFolders, ShellDeleteRefusesDotSegmentsThatReachARoot)
{
    TestKit::ScratchFolder scratch ("steps-shell-roots");
    DeletionTree tree (scratch);
    std::string const drive = tree.target.substr (0, 2);
    // Each shape either folds to a drive or share root, contains a wildcard, or uses the "\\?\"
    // prefix. All must fail to resolve.
    std::string const shapes [] =
    {
        drive + "\\x\\..",
        drive + "\\.",
        drive + "\\x\\..\\",
        drive + "/x/../.",
        tree.target + "\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\..",
        "\\\\server\\share\\x\\..",
        drive + "\\x\\*\\..",
        "\\\\?\\" + tree.target,
    };
    for (std::string const & shape : shapes)
    {
        SCOPED_TRACE (shape);
        std::string resolved;
        // ASSERT stops the loop before ShellDelete whenever a shape resolves, so a guard fault
        // cannot delete a root.
        ASSERT_FALSE (ResolveDeletionTarget (shape.c_str (), resolved)) << resolved;
        EXPECT_FALSE (ShellDelete (nullptr, shape.c_str ()));
        EXPECT_TRUE (TestKit::PathExists (tree.target + "\\inner\\file.txt"));
        tree.ExpectCanariesSurvive ();
    }
}

// The system's own folders, however spelled, and every folder above one of
// them. Each refusal is checked before the deletion is tried.
TEST_F (ShellFolders, ShellDeleteRefusesTheSystemsOwnFolders)
{
    struct Named
    {
        char const * name;
        int csidl;
    } const named [] =
    {
        { "Windows", CSIDL_WINDOWS },
        { "System", CSIDL_SYSTEM },
        { "Program Files", CSIDL_PROGRAM_FILES },
        { "Program Files (x86)", CSIDL_PROGRAM_FILESX86 },
        { "ProgramData", CSIDL_COMMON_APPDATA },
        { "Profile", CSIDL_PROFILE },
        { "Desktop", CSIDL_DESKTOPDIRECTORY },
        { "Documents", CSIDL_PERSONAL },
        { "Shared desktop", CSIDL_COMMON_DESKTOPDIRECTORY },
        { "Shared documents", CSIDL_COMMON_DOCUMENTS },
    };
    // Paths come in the order of named, so folders[2] is Program Files and folders[4] is
    // ProgramData. The profiles folder goes last.
    std::vector<std::string> folders;
    for (Named const & n : named)
    {
        char path [MAX_PATH] = {};
        ASSERT_EQ (S_OK, ::SHGetFolderPathA (nullptr, n.csidl, nullptr, SHGFP_TYPE_CURRENT, path)) << n.name;
        folders.push_back (path);
    }
    char profiles [MAX_PATH] = {};
    DWORD size = MAX_PATH;
    ASSERT_TRUE (::GetProfilesDirectoryA (profiles, &size));
    folders.push_back (profiles);
    std::string programFiles = folders [2];

    std::vector<std::string> spellings;
    for (std::string const & folder : folders)
    {
        spellings.push_back (folder);
        spellings.push_back (folder + "\\");
        spellings.push_back (folder + "\\.");
        spellings.push_back (folder + "\\Vantrel\\..");
        std::string lower = folder;
        for (char & c : lower)
            c = static_cast<char> (::tolower (static_cast<unsigned char> (c)));
        spellings.push_back (lower);
        char shortPath [MAX_PATH] = {};
        // The 8.3 short spelling is added only where the volume provides one.
        if (::GetShortPathNameA (folder.c_str (), shortPath, MAX_PATH) != 0)
            spellings.push_back (shortPath);
    }
    for (std::string const & spelling : spellings)
    {
        SCOPED_TRACE (spelling);
        std::string resolved;
        // As above, a spelling that resolves stops the test before any deletion is tried.
        ASSERT_FALSE (ResolveDeletionTarget (spelling.c_str (), resolved)) << resolved;
        EXPECT_FALSE (ShellDelete (nullptr, spelling.c_str ()));
        EXPECT_TRUE (TestKit::IsDirectory (spelling));
    }

    // Below them is where products keep their folders.
    for (std::string const & below : { programFiles + "\\Vantrel", folders [4] + "\\Quorvance\\Catalog" })
    {
        std::string resolved;
        EXPECT_TRUE (ResolveDeletionTarget (below.c_str (), resolved)) << below;
        EXPECT_EQ (below, resolved);
    }
}
