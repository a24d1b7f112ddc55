#include <windows.h>
#include <shlobj.h>

#include <string>

#include <gtest/gtest.h>

#include "StepsKit.h"
#include "platform/File.h"
#include "platform/ShellFolder.h"
#include "errors/Exception.h"
#include "support/ScratchFolder.h"

namespace
{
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
        ASSERT_NE (common, user);

        SetSpecialFolderLookupForTest (nullptr);
        FilePath path;
        ASSERT_TRUE (ShellFolder (c.folder, c.fallback).GetPath (path));
        EXPECT_EQ (common, path.Text ());

        SetSpecialFolderLookupForTest (NoCommonFolders);
        FilePath fallbackPath;
        ASSERT_TRUE (ShellFolder (c.folder, c.fallback).GetPath (fallbackPath));
        EXPECT_EQ (user, fallbackPath.Text ());
    }
}

TEST_F (ShellFolders, FailureNamesTheLastFolderTried)
{
    SetSpecialFolderLookupForTest (NoFolders);
    try
    {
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
        EXPECT_STREQ ("Programs folder (under Start menu in All Users profile)", e.GetObjectName ());
    }
}

TEST_F (ShellFolders, DescriptionTable)
{
    EXPECT_EQ (nullptr, SpecialFolderDescription (28));
    EXPECT_STREQ ("Alternate Common Startup folder", SpecialFolderDescription (CSIDL_COMMON_ALTSTARTUP));
    EXPECT_STREQ ("Desktop (namespace root)", SpecialFolderDescription (CSIDL_DESKTOP));
    EXPECT_STREQ ("Startup folder (user profile)", SpecialFolderDescription (CSIDL_STARTUP));
    EXPECT_STREQ ("Templates folder", SpecialFolderDescription (CSIDL_TEMPLATES));
}

TEST_F (ShellFolders, VirtualFolderHasNoPath)
{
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
    bool deleted = ShellDelete (nullptr, tree.c_str ());
    EXPECT_EQ (0u, ::GetLastError ());
    EXPECT_TRUE (deleted);
    EXPECT_FALSE (TestKit::PathExists (tree));
    EXPECT_TRUE (TestKit::PathExists (scratch / "beside.txt"));

    EXPECT_FALSE (ShellDelete (nullptr, tree.c_str ()));
}

TEST_F (ShellFolders, ShellDeleteRefusesRootsPatternsAndOverlongPaths)
{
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
    cut += std::string (MAX_PATH - 1 - cut.size (), 'a');
    TestKit::WriteFile (cut);
    std::string tooLong = cut + std::string (2, 'a');   // 261 characters
    EXPECT_FALSE (ShellDelete (nullptr, tooLong.c_str ()));
    EXPECT_TRUE (TestKit::PathExists (cut));

    TestKit::WriteFile (scratch / "one.txt");
    std::string pattern = scratch / "*.txt";
    EXPECT_FALSE (ShellDelete (nullptr, pattern.c_str ()));
    EXPECT_TRUE (TestKit::PathExists (scratch / "one.txt"));
}
