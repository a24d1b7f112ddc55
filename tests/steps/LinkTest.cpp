// Links (here directory symbolic links, made on the Unix side under Wine, which
// shows them with the reparse-point attribute): no walk of the uninstaller
// follows one, and nothing behind one is deleted, now or at the next restart.
// Wine's own removal calls act on what a link points to, so here a link is
// never removed either; on Windows it is removed as itself.
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StepsKit.h"
#include "catalog/Installation.h"
#include "platform/Link.h"
#include "platform/ShellFolder.h"
#include "support/Links.h"
#include "support/ScratchFolder.h"
#include "uninstall/InstalledFiles.h"
#include "uninstall/Leftovers.h"
#include "uninstall/RemovalSteps.h"
#include "uninstall/ShortcutSearch.h"

namespace
{
    // A folder of somebody else's, which links point to, with a file of a listed
    // name and a folder of its own.
    class Links : public ::testing::Test
    {
    protected:
        Links () : _scratch ("steps-links"), _foreign (_scratch / "Foreign"), _empty (_scratch / "Empty") {}
        void SetUp () override
        {
            TestKit::WriteFile (_foreign + "\\" + HelpFiles [0], "foreign");
            TestKit::WriteFile (_foreign + "\\Sub\\kept.txt", "foreign");
            TestKit::MakeDirs (_empty);
        }
        void ExpectForeignIntact () const
        {
            EXPECT_EQ ("foreign", TestKit::ReadFile (_foreign + "\\" + HelpFiles [0]));
            EXPECT_EQ ("foreign", TestKit::ReadFile (_foreign + "\\Sub\\kept.txt"));
            EXPECT_TRUE (TestKit::IsDirectory (_empty));
        }
        static bool Contains (std::vector<std::string> const & items, std::string const & item)
        {
            return std::find (items.begin (), items.end (), item) != items.end ();
        }
        static bool AnyBelow (std::vector<std::string> const & items, std::string const & folder)
        {
            for (std::string const & item : items)
                if (item.size () > folder.size () && item.compare (0, folder.size () + 1, folder + "\\") == 0)
                    return true;
            return false;
        }

        TestKit::ScratchFolder _scratch;
        std::string _foreign;
        std::string _empty;
    };
}

TEST_F (Links, RemovedOnlyAsThemselves)
{
    std::string const toEmpty = _scratch / "ToEmpty";
    std::string const toForeign = _scratch / "ToForeign";
    ASSERT_TRUE (TestKit::MakeFolderLink (toEmpty, _empty));
    ASSERT_TRUE (TestKit::MakeFolderLink (toForeign, _foreign));
    EXPECT_TRUE (IsLink (toEmpty.c_str ()));
    EXPECT_FALSE (IsLink (_foreign.c_str ()));
    // Wine opens what the link points to in its place: no link is removed, and
    // above all not the empty folder behind one (RemoveDirectoryA removes that).
    for (std::string const & link : { toEmpty, toForeign })
    {
        ::SetLastError (0xdeadbeef);
        EXPECT_FALSE (RemoveLink (link.c_str ())) << link;
        EXPECT_EQ (0u, ::GetLastError ());
        EXPECT_FALSE (RemoveEmptyFolder (link.c_str ())) << link;
    }
    ExpectForeignIntact ();
    // A real folder is no link: RemoveLink leaves it, RemoveEmptyFolder removes it when empty.
    EXPECT_FALSE (RemoveLink (_empty.c_str ()));
    EXPECT_TRUE (TestKit::IsDirectory (_empty));
    std::string const own = _scratch / "Own";
    TestKit::MakeDirs (own);
    EXPECT_TRUE (RemoveEmptyFolder (own.c_str ()));
    EXPECT_FALSE (TestKit::PathExists (own));
}

TEST_F (Links, ShellDeleteNeverFollowsOne)
{
    std::string const catalog = _scratch / "Catalog";
    StepsKit::MakeCatalog (catalog);
    ASSERT_TRUE (TestKit::MakeFolderLink (catalog + "\\Inbox\\Shared", _foreign));
    ASSERT_TRUE (TestKit::MakeFolderLink (catalog + "\\Outbox\\Empty", _empty));
    StepsKit::ComScope com;
    // The links stay (Wine), so nothing of the folder is deleted.
    EXPECT_FALSE (ShellDelete (nullptr, catalog.c_str ()));
    ExpectForeignIntact ();
    EXPECT_TRUE (TestKit::PathExists (catalog + "\\Database\\switch.bin"));
    // A path that is a link itself.
    std::string const link = _scratch / "CatalogLink";
    ASSERT_TRUE (TestKit::MakeFolderLink (link, _foreign));
    EXPECT_FALSE (ShellDelete (nullptr, link.c_str ()));
    ExpectForeignIntact ();
    // Without links the folder goes as before.
    TestKit::RemoveLink (catalog + "\\Inbox\\Shared");
    TestKit::RemoveLink (catalog + "\\Outbox\\Empty");
    EXPECT_TRUE (ShellDelete (nullptr, catalog.c_str ()));
    EXPECT_FALSE (TestKit::PathExists (catalog));
    ExpectForeignIntact ();
}

TEST_F (Links, CatalogLeftoversKeepLinksAndNeverLookBehindThem)
{
    std::string const catalog = _scratch / "Catalog";
    StepsKit::MakeCatalog (catalog);
    TestKit::WriteFile (catalog + "\\Outbox\\note.msg");
    ASSERT_TRUE (TestKit::MakeFolderLink (catalog + "\\Inbox\\Shared", _foreign));
    // Listed before every other name.
    ASSERT_TRUE (TestKit::MakeFolderLink (catalog + "\\.a", _empty));

    Leftovers const left = FindCatalogLeftovers (catalog);
    EXPECT_EQ (catalog, left.root);
    EXPECT_EQ ((std::vector<std::string> { catalog + "\\.a", catalog + "\\Inbox\\Shared" }),
               [&] { auto k = left.kept; std::sort (k.begin (), k.end ()); return k; } ());
    EXPECT_TRUE (Contains (left.files, catalog + "\\Outbox\\note.msg"));
    EXPECT_TRUE (Contains (left.files, catalog + "\\Database\\switch.bin"));
    EXPECT_TRUE (Contains (left.folders, catalog + "\\Outbox"));
    // The folders that hold a link cannot become empty.
    EXPECT_FALSE (Contains (left.folders, catalog + "\\Inbox"));
    EXPECT_FALSE (Contains (left.folders, catalog));
    for (std::vector<std::string> const * items : { &left.files, &left.folders })
    {
        EXPECT_FALSE (AnyBelow (*items, catalog + "\\Inbox\\Shared"));
        EXPECT_FALSE (AnyBelow (*items, catalog + "\\.a"));
    }

    // A catalog folder that is a link is kept whole.
    std::string const link = _scratch / "CatalogLink";
    ASSERT_TRUE (TestKit::MakeFolderLink (link, _foreign));
    Leftovers const linked = FindCatalogLeftovers (link);
    EXPECT_EQ (std::vector<std::string> { link }, linked.kept);
    EXPECT_TRUE (linked.files.empty () && linked.folders.empty ());
}

// The system's own folders are never the catalog's, whatever the registry
// says: nothing of them is looked at, nothing scheduled.
TEST_F (Links, CatalogLeftoversOfARefusedFolderAreKeptWhole)
{
    for (int csidl : { CSIDL_COMMON_DESKTOPDIRECTORY, CSIDL_PROFILE, CSIDL_WINDOWS })
    {
        std::string const folder = StepsKit::SpecialFolder (csidl);
        Leftovers const left = FindCatalogLeftovers (folder + "\\");
        EXPECT_EQ (std::vector<std::string> { folder }, left.kept) << folder;
        EXPECT_TRUE (left.files.empty ()) << folder;
        EXPECT_TRUE (left.folders.empty ()) << folder;
        EXPECT_TRUE (ScheduleAtRestart (left));
    }
}

TEST_F (Links, ProgramFolderWithALinkInPlaceOfASubFolder)
{
    std::string const program = _scratch / "Vantrel";
    StepsKit::InstallProgramFiles (program);
    TestKit::RemoveTree (program + "\\" + HelpFolderName);
    ASSERT_TRUE (TestKit::MakeFolderLink (program + "\\" + HelpFolderName, _foreign));

    Leftovers const left = FindProgramLeftovers (program);
    EXPECT_EQ (std::vector<std::string> { program + "\\" + HelpFolderName }, left.kept);
    EXPECT_FALSE (AnyBelow (left.files, program + "\\" + HelpFolderName));
    EXPECT_FALSE (Contains (left.folders, program));

    // The file step deletes nothing behind it either.
    StepsKit::ClearProductRegistry ();
    StepsKit::RecordLocations (HKEY_LOCAL_MACHINE, program, "");
    SetRunningFolderForTest (program);
    RemovalRecord record;
    RemoveProgramFiles (nullptr, record);
    SetRunningFolderForTest ("");
    StepsKit::ClearProductRegistry ();
    ExpectForeignIntact ();
    EXPECT_FALSE (TestKit::PathExists (program + "\\Vantrel.exe"));
    EXPECT_FALSE (TestKit::PathExists (program + "\\" + TutorialFolderName));
}

TEST_F (Links, ShortcutSearchNeverDescendsIntoALink)
{
    // The maker's group reached through a link: every shortcut there would count.
    std::string const programs = _scratch / "Programs";
    TestKit::MakeDirs (programs);
    TestKit::WriteFile (_foreign + "\\Vantrel.lnk", "foreign");
    ASSERT_TRUE (TestKit::MakeFolderLink (programs + "\\Quorvance", _foreign));
    ShortcutFlags flags;
    FilePath folder (programs);
    ProductShortcutTest const test (programs + "\\Quorvance", _scratch / "Vantrel");
    EXPECT_FALSE (FindShortcuts (folder, flags, test));
    EXPECT_FALSE (flags.mainProgram);
    EXPECT_EQ ("foreign", TestKit::ReadFile (_foreign + "\\Vantrel.lnk"));
}
