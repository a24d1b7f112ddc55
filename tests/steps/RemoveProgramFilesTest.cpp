#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "StepsKit.h"
#include "errors/Exception.h"
#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"
#include "support/ScratchKey.h"
#include "uninstall/InstalledFiles.h"
#include "uninstall/RemovalSteps.h"

namespace
{
    int CountEntries (std::string const & folder)
    {
        WIN32_FIND_DATAA fd;
        HANDLE h = ::FindFirstFileA ((folder + "\\*").c_str (), &fd);
        if (h == INVALID_HANDLE_VALUE)
            return -1;
        int count = 0;
        do
        {
            std::string name = fd.cFileName;
            if (name != "." && name != "..")
                ++count;
        } while (::FindNextFileA (h, &fd));
        ::FindClose (h);
        return count;
    }

    // The product installed for the machine into a scratch folder (with a blank in its name).
    class ProgramFiles : public ::testing::Test
    {
    protected:
        ProgramFiles ()
            : _scratch ("steps-program-files"),
              _program (_scratch / "Program Files\\Vantrel"),
              _catalog (_scratch / "Catalog")
        {}
        void SetUp () override
        {
            StepsKit::ClearProductRegistry ();
            StepsKit::RecordLocations (HKEY_LOCAL_MACHINE, _program, _catalog);
            StepsKit::InstallProgramFiles (_program);
            StepsKit::MakeCatalog (_catalog);
        }
        void TearDown () override { StepsKit::ClearProductRegistry (); }

        void ExpectRemovedExceptUninstaller ()
        {
            EXPECT_EQ (1, CountEntries (_program));
            EXPECT_TRUE (TestKit::PathExists (_program + "\\Uninstall.exe"));
            EXPECT_FALSE (TestKit::PathExists (_catalog));
        }

        TestKit::ScratchFolder _scratch;
        std::string _program;
        std::string _catalog;
    };
}

TEST (InstalledFileLists, CountsAndKinds)
{
    auto count = [] (char const * const * list) { int n = 0; while (list [n] != nullptr) ++n; return n; };
    EXPECT_EQ (9, count (ProgramFolderFiles));
    EXPECT_EQ (13, count (HelpFiles));
    EXPECT_EQ (6, count (TutorialFiles));
    EXPECT_EQ (53, count (ImageFiles));
    EXPECT_STREQ ("Vantrel.exe", ProgramFolderFiles [0]);
    EXPECT_STREQ ("Dispatcher.exe", ProgramFolderFiles [2]);
    EXPECT_STREQ ("Uninstall.exe", ProgramFolderFiles [3]);
    int gifs = 0, css = 0;
    for (char const * const * name = ImageFiles; *name != nullptr; ++name)
    {
        std::string n = *name;
        gifs += n.size () > 4 && n.compare (n.size () - 4, 4, ".gif") == 0;
        css += n.size () > 4 && n.compare (n.size () - 4, 4, ".css") == 0;
    }
    EXPECT_EQ (52, gifs);
    EXPECT_EQ (1, css);
    EXPECT_STREQ ("Help", InstalledSubFolders [0].name);
    EXPECT_STREQ ("Tutorial", InstalledSubFolders [1].name);
    EXPECT_STREQ ("Images", InstalledSubFolders [2].name);
}

TEST_F (ProgramFiles, EverythingButTheUninstallerGoes)
{
    // Read-only files go as well.
    TestKit::WriteFile (_program + "\\Vantrel.exe", "x", true);
    TestKit::WriteFile (_program + "\\Help\\index.html", "x", true);
    RemoveProgramFiles (nullptr);
    ExpectRemovedExceptUninstaller ();
    EXPECT_TRUE (TestKit::PathExists (_scratch / "Program Files"));
}

TEST_F (ProgramFiles, ExtraFileKeepsItsSubFolder)
{
    TestKit::WriteFile (_program + "\\Help\\my notes.txt");
    RemoveProgramFiles (nullptr);
    EXPECT_EQ (1, CountEntries (_program + "\\Help"));
    EXPECT_TRUE (TestKit::PathExists (_program + "\\Help\\my notes.txt"));
    EXPECT_FALSE (TestKit::PathExists (_program + "\\Tutorial"));
    EXPECT_FALSE (TestKit::PathExists (_program + "\\Images"));
    EXPECT_FALSE (TestKit::PathExists (_catalog));
}

TEST_F (ProgramFiles, MissingSubFoldersArePassedOver)
{
    TestKit::RemoveTree (_program + "\\Help");
    TestKit::RemoveTree (_program + "\\Tutorial");
    RemoveProgramFiles (nullptr);
    ExpectRemovedExceptUninstaller ();
}

TEST_F (ProgramFiles, SubFolderThatCannotBeListedStillRaises)
{
    // "Tutorial" is a file here: it exists but cannot be listed as a folder.
    TestKit::RemoveTree (_program + "\\Tutorial");
    TestKit::WriteFile (_program + "\\Tutorial");
    try
    {
        RemoveProgramFiles (nullptr);
        FAIL () << "no exception";
    }
    catch (Win::Exception e)
    {
        EXPECT_STREQ ("Cannot list folders.", e.GetText ());
        EXPECT_EQ (_program + "\\Tutorial\\*.*", e.GetObjectName ());
    }
    EXPECT_FALSE (TestKit::PathExists (_program + "\\Help"));
    EXPECT_EQ (53, CountEntries (_program + "\\Images"));
    EXPECT_TRUE (TestKit::PathExists (_catalog));
}

TEST_F (ProgramFiles, WithoutProgramFolderTheCatalogStillGoes)
{
    struct Case { char const * name; char const * recorded; };
    Case const cases [] = { { "nothing recorded", "" }, { "folder missing", "C:\\no\\such\\folder" } };
    for (Case const & c : cases)
    {
        SCOPED_TRACE (c.name);
        StepsKit::MakeCatalog (_catalog);
        TestKit::SetStringValue (HKEY_LOCAL_MACHINE, StepsKit::ProductKey, "ProgramPath", c.recorded);
        RemoveProgramFiles (nullptr);
        EXPECT_FALSE (TestKit::PathExists (_catalog));
        EXPECT_EQ (12, CountEntries (_program));   // 9 files, 3 sub-folders
    }
}

namespace
{
    int PerUserRemoval (int, char **)
    {
        RemoveProgramFiles (nullptr);
        return 0;
    }
    TestKit::ChildRegistration perUserRemoval ("per-user-program-files", PerUserRemoval);
}

TEST_F (ProgramFiles, PerUserInstallationReadsTheUsersKey)
{
    // The machine's key names other folders, which must stay.
    TestKit::ScratchFolder userScratch ("steps-program-files-user");
    std::string userProgram = userScratch / "Vantrel";
    std::string userCatalog = userScratch / "Catalog";
    StepsKit::InstallProgramFiles (userProgram);
    StepsKit::MakeCatalog (userCatalog);
    StepsKit::RecordLocations (HKEY_CURRENT_USER, userProgram, userCatalog);

    TestKit::ChildProcess child = TestKit::ChildProcess::Self ("per-user-program-files");
    ASSERT_EQ (0u, child.ExitCode (60000));
    EXPECT_EQ (1, CountEntries (userProgram));
    EXPECT_FALSE (TestKit::PathExists (userCatalog));
    EXPECT_EQ (12, CountEntries (_program));   // 9 files, 3 sub-folders
    EXPECT_TRUE (TestKit::PathExists (_catalog));
}
