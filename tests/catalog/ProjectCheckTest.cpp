#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CatalogWriter.h"
#include "ProductKeyScratch.h"
#include "catalog/Installation.h"
#include "catalog/ProjectCheck.h"
#include "errors/Exception.h"
#include "support/Links.h"
#include "support/ScratchFolder.h"

namespace
{
    char const ProgramFolder [] = "C:\\Program Files\\Vantrel";

    // A per-user installation in ProgramFolder, as an uninstaller run from there finds it.
    class ProjectCheck : public ::testing::Test
    {
    protected:
        ProjectCheck () : _folder ("catalog-check")
        {
            CatalogTests::ProductKeys::Set (HKEY_CURRENT_USER, "ProgramPath", ProgramFolder);
            SetRunningFolderForTest (ProgramFolder);
        }
        ~ProjectCheck () { SetRunningFolderForTest (""); }

        // The installation is decided once per run: each new catalog folder is a new run.
        void SetCatalogPath (std::string const & path)
        {
            CatalogTests::ProductKeys::Set (HKEY_CURRENT_USER, "CatalogPath", path);
            SetRunningFolderForTest (ProgramFolder);
        }
        std::string Catalog () const { return _folder / "Catalog"; }

        CatalogTests::ProductKeys _keys;
        TestKit::ScratchFolder _folder;
    };

    void ExpectMissingDatabase ()
    {
        try
        {
            HasCatalogProjects ();
            ADD_FAILURE () << "no failure";
        }
        catch (Win::ExitException const & e)
        {
            EXPECT_STREQ ("Cannot find global database: Run setup again.", e.GetText ());
            EXPECT_STREQ ("", e.GetObjectName ());
        }
    }
}

TEST_F (ProjectCheck, NoCatalogFolderMeansNoProjects)
{
    // No value, an empty value, a folder that does not exist.
    EXPECT_FALSE (HasCatalogProjects ());
    SetCatalogPath ("");
    EXPECT_FALSE (HasCatalogProjects ());
    SetCatalogPath (_folder / "Missing");
    ::SetLastError (0xdeadbeef);
    EXPECT_FALSE (HasCatalogProjects ());
    EXPECT_EQ (0u, ::GetLastError ());
    EXPECT_FALSE (TestKit::PathExists (_folder / "Missing"));
}

TEST_F (ProjectCheck, CatalogWithoutSwitchFileIsABrokenInstallation)
{
    TestKit::MakeDirs (Catalog () + "\\Database");
    SetCatalogPath (Catalog ());
    ExpectMissingDatabase ();
    // Nothing was created by the attempt.
    EXPECT_FALSE (TestKit::PathExists (Catalog () + "\\Database\\switch.bin"));

    // A file in place of the folder.
    TestKit::WriteFile (_folder / "NotAFolder", "x");
    SetCatalogPath (_folder / "NotAFolder");
    ExpectMissingDatabase ();
}

TEST_F (ProjectCheck, OnlyLiveProjectsCount)
{
    struct Case
    {
        char const * name;
        std::vector<long> projects;
        int users;
        long stamp;
        bool expected;
    } const cases [] = {
        { "empty table", {}, 0, 1, false },
        { "all removed", { -1, -1, -1 }, 0, 2, false },
        { "removed, live", { -1, 5 }, 0, 3, true },
        { "live, removed", { 7, -1 }, 0, 4, true },
        { "users only", {}, 3, 5, false },
        // A fresh database object holds stamp -1 and does not load such a file.
        { "stamp -1", { 5, 6 }, 0, -1, false },
    };
    SetCatalogPath (Catalog () + "\\");
    for (auto const & c : cases)
    {
        SCOPED_TRACE (c.name);
        CatalogWriter::Contents contents;
        contents.projectSeconds = c.projects;
        contents.userNotes = c.users;
        contents.stamp = c.stamp;
        CatalogWriter::WriteCatalog (Catalog (), contents);
        EXPECT_EQ (c.expected, HasCatalogProjects ());
    }
}

TEST_F (ProjectCheck, DamagedDatabaseFailureReachesTheCaller)
{
    CatalogWriter::WriteCatalog (Catalog (), 1, 0);
    TestKit::WriteFile (Catalog () + "\\Database\\switch.bin", std::string (1, '\x00'));
    SetCatalogPath (Catalog ());
    try
    {
        HasCatalogProjects ();
        ADD_FAILURE ();
    }
    catch (Win::Exception const & e)
    {
        EXPECT_STREQ ("Database error: Switch file corrupt", e.GetText ());
    }
    // The files were closed again: the next check reads the repaired catalog.
    TestKit::WriteFile (Catalog () + "\\Database\\switch.bin", std::string (1, '\xC6'));
    EXPECT_TRUE (HasCatalogProjects ());
}

// The check only reads: a missing data file is an error, never made, also when
// "Database" is a link that leads into another folder.
TEST_F (ProjectCheck, MissingDataFileIsAnErrorAndNothingIsCreated)
{
    TestKit::ScratchFolder elsewhere ("catalog-check-elsewhere");
    TestKit::WriteFile (elsewhere / "switch.bin", std::string (1, '\xC6'));
    TestKit::MakeDirs (Catalog ());
    ASSERT_TRUE (TestKit::MakeFolderLink (Catalog () + "\\Database", elsewhere.Path ()));
    SetCatalogPath (Catalog ());
    ::SetLastError (0xdeadbeef);
    try
    {
        HasCatalogProjects ();
        ADD_FAILURE () << "no failure";
    }
    catch (Win::Exception const & e)
    {
        EXPECT_STREQ ("File error: Cannot open file", e.GetText ());
        EXPECT_EQ (Catalog () + "\\Database\\data1.bin", e.GetObjectName ());
        EXPECT_EQ (static_cast<DWORD> (ERROR_FILE_NOT_FOUND), e.GetError ());
    }
    EXPECT_FALSE (TestKit::PathExists (elsewhere / "data1.bin"));
    EXPECT_FALSE (TestKit::PathExists (elsewhere / "data2.bin"));
    EXPECT_EQ (std::string (1, '\xC6'), TestKit::ReadFile (elsewhere / "switch.bin"));
    TestKit::RemoveLink (Catalog () + "\\Database");
}
