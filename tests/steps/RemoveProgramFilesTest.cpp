/*
 * Tests the step that deletes the product's program files and catalog folder. The fixture installs
 * the listed files into a scratch folder with a blank in its path, records both locations under
 * HKEY_LOCAL_MACHINE and makes the steps treat that folder as the one the uninstaller runs from.
 * The tests check that everything but Uninstall.exe goes and that a foreign file keeps its
 * sub-folder. They check that each item lands in the RemovalRecord with its state and error, and
 * that nothing goes unless the recorded folder is the running one. A per-user install, run in a
 * child process, is read from the user's key instead.
 */
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "StepsKit.h"
#include "catalog/Installation.h"
#include "errors/Exception.h"
#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"
#include "support/ScratchKey.h"
#include "uninstall/InstalledFiles.h"
#include "uninstall/RemovalSteps.h"

namespace
{
    // Counts only the folder's direct entries, skipping "." and "..". It returns -1 when the
    // folder cannot be listed, so a missing folder never matches an expected count such as 1.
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
        // The registry locations are recorded before the files exist, and the running folder is
        // set last, so each test starts from a complete installation.
        void SetUp () override
        {
            StepsKit::ClearProductRegistry ();
            StepsKit::RecordLocations (HKEY_LOCAL_MACHINE, _program, _catalog);
            StepsKit::InstallProgramFiles (_program);
            StepsKit::MakeCatalog (_catalog);
            // As if the uninstaller ran from the program folder.
            SetRunningFolderForTest (_program);
        }
        // The running folder is reset so later tests in the same process do not inherit this one's
        // program folder.
        void TearDown () override
        {
            StepsKit::ClearProductRegistry ();
            SetRunningFolderForTest ("");
        }

        void ExpectRemovedExceptUninstaller ()
        {
            // One entry left means only Uninstall.exe; the catalog must be gone entirely.
            EXPECT_EQ (1, CountEntries (_program));
            EXPECT_TRUE (TestKit::PathExists (_program + "\\Uninstall.exe"));
            EXPECT_FALSE (TestKit::PathExists (_catalog));
        }

        TestKit::ScratchFolder _scratch;
        std::string _program;
        std::string _catalog;
        RemovalRecord _record;
    };
}

TEST (InstalledFileLists, CountsAndKinds)
{
    // The lists end in a null pointer, so counting stops there rather than at a fixed size.
    auto count = [] (char const * const * list) { int n = 0; while (list [n] != nullptr) ++n; return n; };
    EXPECT_EQ (9, count (ProgramFolderFiles));
    EXPECT_EQ (13, count (HelpFiles));
    EXPECT_EQ (6, count (TutorialFiles));
    // The 53 image names split as 52 ".gif" and 1 ".css", checked below.
    EXPECT_EQ (53, count (ImageFiles));
    EXPECT_STREQ ("Vantrel.exe", ProgramFolderFiles [0]);
    EXPECT_STREQ ("Dispatcher.exe", ProgramFolderFiles [2]);
    EXPECT_STREQ ("Uninstall.exe", ProgramFolderFiles [3]);
    int gifs = 0, css = 0;
    for (char const * const * name = ImageFiles; *name != nullptr; ++name)
    {
        std::string n = *name;
        // Each bool adds 0 or 1; the size check keeps compare from starting past the end.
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
    RemoveProgramFiles (nullptr, _record);
    ExpectRemovedExceptUninstaller ();
    // The step stops at the program folder: its parent "Program Files" stays.
    EXPECT_TRUE (TestKit::PathExists (_scratch / "Program Files"));
}

TEST_F (ProgramFiles, ExtraFileKeepsItsSubFolder)
{
    TestKit::WriteFile (_program + "\\Help\\my notes.txt");
    RemoveProgramFiles (nullptr, _record);
    // Help holds only the foreign note, so the folder is kept while Tutorial and Images, which
    // held only listed files, go.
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
    RemoveProgramFiles (nullptr, _record);
    ExpectRemovedExceptUninstaller ();
}

TEST_F (ProgramFiles, SubFolderThatCannotBeListedIsLeftAndTheRestGoes)
{
    // "Tutorial" is a file here: it exists but cannot be listed as a folder.
    TestKit::RemoveTree (_program + "\\Tutorial");
    TestKit::WriteFile (_program + "\\Tutorial");
    ::SetLastError (0xdeadbeef);
    RemoveProgramFiles (nullptr, _record);
    EXPECT_EQ (0u, ::GetLastError ());
    RemovalItem const * tutorial = _record.Find (ItemKind::Folder, _program + "\\Tutorial");
    ASSERT_NE (nullptr, tutorial);
    EXPECT_EQ (ItemState::Left, tutorial->state);
    // Any non-zero code passes; the exact error for listing a file as a folder is not fixed.
    EXPECT_NE (0u, tutorial->error);
    // The other items went all the same.
    EXPECT_FALSE (TestKit::PathExists (_program + "\\Help"));
    EXPECT_FALSE (TestKit::PathExists (_program + "\\Images"));
    EXPECT_FALSE (TestKit::PathExists (_catalog));
}

TEST_F (ProgramFiles, EachItemIsRecorded)
{
    TestKit::RemoveTree (_program + "\\Tutorial");
    // Removing ProgramFolderFiles[1] beforehand makes it AlreadyAbsent; the Tutorial folder
    // likewise.
    TestKit::RemoveTree (_program + "\\" + ProgramFolderFiles [1]);
    TestKit::WriteFile (_program + "\\Help\\my notes.txt");
    // Held open without delete sharing: it cannot be deleted.
    std::string const held = _program + "\\" + ProgramFolderFiles [4];
    // Sharing only FILE_SHARE_READ denies delete access to others, so the step's delete fails with
    // ERROR_SHARING_VIOLATION and the file is recorded Left.
    HANDLE file = ::CreateFileA (held.c_str (), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE (INVALID_HANDLE_VALUE, file);
    RemoveProgramFiles (nullptr, _record);
    ::CloseHandle (file);

    StepsKit::ExpectRecorded (_record, {
        { ItemKind::File, _program + "\\" + ProgramFolderFiles [0], ItemState::Removed, 0 },
        { ItemKind::File, _program + "\\" + ProgramFolderFiles [1], ItemState::AlreadyAbsent, 0 },
        { ItemKind::File, held, ItemState::Left, ERROR_SHARING_VIOLATION },
        { ItemKind::Folder, _program + "\\Help", ItemState::Kept, 0 },
        { ItemKind::Folder, _program + "\\Tutorial", ItemState::AlreadyAbsent, 0 },
        { ItemKind::Folder, _program + "\\Images", ItemState::Removed, 0 },
        { ItemKind::Folder, _catalog, ItemState::Removed, 0 },
    });
    // The uninstaller's own file is never an item of this step.
    EXPECT_EQ (nullptr, _record.Find (ItemKind::File, _program + "\\Uninstall.exe"));
    // Nothing of a missing catalog is an error.
    RemovalRecord again;
    // On the second run the handle is closed and the catalog already gone, so the held file goes
    // and the catalog is AlreadyAbsent: no remainder.
    RemoveProgramFiles (nullptr, again);
    EXPECT_EQ (ItemState::AlreadyAbsent, again.Find (ItemKind::Folder, _catalog)->state);
    EXPECT_FALSE (again.HasRemainder ());
}

// Each case leaves the program folder at 12 entries (9 files plus Help, Tutorial and Images). Only
// "folder missing", where the recorded and running folders agree, removes the catalog recorded in
// SetUp.
TEST_F (ProgramFiles, OnlyTheInstallationOfTheProgramsFolderIsRemoved)
{
    struct Case
    {
        char const * name;
        char const * recorded;      // the machine key's program folder
        char const * running;       // where the uninstaller runs
        bool catalogGoes;
    } const cases [] = {
        // The key names no folder: this program's folder is no installation.
        { "nothing recorded", "", nullptr, false },
        // The key names another folder than the program's own.
        { "another folder", "C:\\no\\such\\folder", nullptr, false },
        // The recorded folder is the program's own, but gone: the catalog still goes.
        { "folder missing", "C:\\no\\such\\folder", "C:\\no\\such\\folder", true },
    };
    for (Case const & c : cases)
    {
        SCOPED_TRACE (c.name);
        // The catalog is rebuilt each pass because the third case deletes it.
        StepsKit::MakeCatalog (_catalog);
        // Only ProgramPath is overwritten; the catalog location recorded in SetUp stays.
        TestKit::SetStringValue (HKEY_LOCAL_MACHINE, StepsKit::ProductKey, "ProgramPath", c.recorded);
        SetRunningFolderForTest (c.running != nullptr ? c.running : _program);
        RemoveProgramFiles (nullptr, _record);
        EXPECT_EQ (c.catalogGoes, !TestKit::PathExists (_catalog));
        EXPECT_EQ (12, CountEntries (_program));   // 9 files, 3 sub-folders
    }
}

namespace
{
    // argv[0]: the folder the uninstaller runs from.
    int PerUserRemoval (int argc, char ** argv)
    {
        // Guards the read of argv[0]; 2 marks a missing argument apart from success.
        if (argc < 1)
            return 2;
        SetRunningFolderForTest (argv [0]);
        RemovalRecord record;
        RemoveProgramFiles (nullptr, record);
        return 0;
    }
    // Registers PerUserRemoval under the name that ChildProcess::Self is given below.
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

    // The path is quoted so that it arrives as one argument, which PerUserRemoval reads as
    // argv[0].
    TestKit::ChildProcess child = TestKit::ChildProcess::Self ("per-user-program-files", TestKit::Quote (userProgram));
    // Waits up to 60 s for the child and requires a zero exit code.
    ASSERT_EQ (0u, child.ExitCode (60000));
    EXPECT_EQ (1, CountEntries (userProgram));
    EXPECT_FALSE (TestKit::PathExists (userCatalog));
    // The folders named by the machine's key keep all 12 entries and their catalog.
    EXPECT_EQ (12, CountEntries (_program));   // 9 files, 3 sub-folders
    EXPECT_TRUE (TestKit::PathExists (_catalog));
}
