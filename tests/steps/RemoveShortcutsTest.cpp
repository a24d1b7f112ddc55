/*
 * Tests the shortcut removal step. It deletes the product's links from the all-users desktop,
 * startup folder and maker's program group, searches the Programs folder for any group links still
 * not found, sets one ShortcutFlags member per group link handled, and records each link's
 * outcome. The Shortcuts fixture records the program folder in the machine hive, makes it the
 * running folder, resolves the three real shell folders and removes leftovers before and after
 * each test. Ours and Foreign create links whose targets lie inside or outside the program folder,
 * which is what the target check compares. RemovalWatch counts real shell folder-removal
 * notifications, so a test can tell whether the group folder's removal was announced.
 */
#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StepsKit.h"
#include "catalog/Installation.h"
#include "platform/ShellFolder.h"
#include "errors/Exception.h"
#include "support/ScratchFolder.h"
#include "support/ScratchKey.h"
#include "uninstall/RemovalSteps.h"
#include "uninstall/ShortcutSearch.h"

namespace
{
    // The four links the installer puts in the group. The tests pair them in this order with the
    // mainProgram, help, dispatcher and uninstaller flags.
    char const * const GroupNames [] = { "Vantrel.lnk", "Vantrel Help.lnk", "Dispatcher.lnk", "Uninstall.lnk" };
    // A private message number in the WM_APP range. The shell posts it to the watch window for
    // each registered event.
    UINT const NotifyMessage = WM_APP + 7;

    // Counts the shell's folder-removal notifications below a folder, for real:
    // a window of the test registered with the shell.
    class RemovalWatch
    {
    public:
        // Creates a message-only window, gets the watched folder's item list and registers for
        // SHCNE_RMDIR events. The TRUE in the entry extends the watch to subfolders. If
        // registration fails, _id stays zero, which Registered reports.
        explicit RemovalWatch (int csidl)
        {
            WNDCLASSEXA wc = {};
            wc.cbSize = sizeof (wc);
            wc.lpfnWndProc = Proc;
            wc.hInstance = ::GetModuleHandleA (nullptr);
            wc.lpszClassName = "VantrelStepsNotifyWatch";
            ::RegisterClassExA (&wc);
            _hwnd = ::CreateWindowExA (0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
            ::SHGetSpecialFolderLocation (nullptr, csidl, &_pidl);
            SHChangeNotifyEntry entry = { _pidl, TRUE };
            _id = ::SHChangeNotifyRegister (_hwnd, SHCNRF_ShellLevel | SHCNRF_InterruptLevel, SHCNE_RMDIR,
                                            NotifyMessage, 1, &entry);
            // The counter is static because Proc has no per-window state. Resetting it here means
            // only one watch may be counted at a time.
            s_count = 0;
        }
        ~RemovalWatch ()
        {
            // Deregisters before freeing the item list and destroying the window the notifications
            // target.
            if (_id != 0)
                ::SHChangeNotifyDeregister (_id);
            ::CoTaskMemFree (_pidl);
            ::DestroyWindow (_hwnd);
        }
        bool Registered () const { return _id != 0; }
        // Lets queued notifications arrive for a while, then tells how many came.
        int Count () const
        {
            DWORD end = StepsKit::Now () + 1000;
            MSG msg;
            // The signed difference keeps the loop correct when the Now counter wraps around.
            while (static_cast<LONG> (end - StepsKit::Now ()) > 0)
            {
                // Drains every queued message, including the shell's notifications, between short
                // sleeps, so late events still arrive within the window.
                while (::PeekMessageA (&msg, nullptr, 0, 0, PM_REMOVE))
                    ::DispatchMessageA (&msg);
                ::Sleep (20);
            }
            return s_count;
        }

    private:
        static LRESULT CALLBACK Proc (HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
        {
            if (msg == NotifyMessage)
            {
                // Without SHCNRF_NewDelivery, the message's lParam carries the event bits, so only
                // folder removals are counted.
                if ((static_cast<LONG> (lParam) & SHCNE_RMDIR) != 0)
                    ++s_count;
                return 0;
            }
            return ::DefWindowProcA (hwnd, msg, wParam, lParam);
        }

        static int s_count;
        HWND _hwnd = nullptr;
        LPITEMIDLIST _pidl = nullptr;
        ULONG _id = 0;
    };
    int RemovalWatch::s_count = 0;

    // A lookup override that answers the common Programs folder with a virtual folder that has no
    // file-system path. Every other folder resolves normally.
    HRESULT WINAPI ProgramsWithoutPath (HWND owner, int csidl, LPITEMIDLIST * idList)
    {
        if (csidl == CSIDL_COMMON_PROGRAMS)
            csidl = CSIDL_DRIVES;   // a virtual folder: no file-system path
        return ::SHGetSpecialFolderLocation (owner, csidl, idList);
    }

    class Shortcuts : public ::testing::Test
    {
    protected:
        // _program is built from _scratch, which works only because _scratch is declared before
        // _program.
        Shortcuts ()
            : _scratch ("steps-shortcuts"),
              _program (_scratch / "Vantrel")
        {}
        void SetUp () override
        {
            StepsKit::ClearProductRegistry ();
            // The step reads the program folder from these recorded locations and compares link
            // targets against it.
            StepsKit::RecordLocations (HKEY_LOCAL_MACHINE, _program, _scratch / "Catalog");
            SetRunningFolderForTest (_program);
            _desktop = StepsKit::SpecialFolder (CSIDL_COMMON_DESKTOPDIRECTORY);
            _startup = StepsKit::SpecialFolder (CSIDL_COMMON_STARTUP);
            _programs = StepsKit::SpecialFolder (CSIDL_COMMON_PROGRAMS);
            // The maker's group, inside the all-users Programs folder.
            _group = _programs + "\\Quorvance";
            // These are real, shared shell folders, so links from earlier runs are cleared before
            // each test.
            CleanFolders ();
        }
        void TearDown () override
        {
            SetSpecialFolderLookupForTest (nullptr);
            SetRunningFolderForTest ("");
            CleanFolders ();
            StepsKit::ClearProductRegistry ();
        }
        void CleanFolders ()
        {
            // The names cover every link any test creates on the desktop, in Startup or under
            // Programs.
            for (char const * name : { "Vantrel.lnk", "Vantrel Inbox.lnk", "Other.lnk" })
                TestKit::RemoveTree (_desktop + "\\" + name);
            TestKit::RemoveTree (_startup + "\\Dispatcher.lnk");
            for (char const * group : { "Quorvance", "Moved", "..Hidden", "Other Product", "Zed", "Tools" })
                TestKit::RemoveTree (_programs + "\\" + group);
        }
        // A shortcut that the product's installer would make: pointing into the program folder.
        void Ours (std::string const & link, char const * file = "Vantrel.exe")
        {
            // The target lies inside the program folder, so the target check accepts the link. It
            // defaults to the main program.
            StepsKit::MakeShortcut (link, _program + "\\" + file);
        }
        void Foreign (std::string const & link)
        {
            // The target lies outside the program folder, so the target check must reject the link
            // even when its name matches.
            StepsKit::MakeShortcut (link, "C:\\Program Files\\Other Product\\uninst.exe");
        }
        void InstallGroup (std::string const & folder)
        {
            for (char const * name : GroupNames)
                Ours (folder + "\\" + name);
        }

        // Declared first, so it is constructed before any member that uses the shell and destroyed
        // after them.
        StepsKit::ComScope _com;
        TestKit::ScratchFolder _scratch;
        std::string _program;
        std::string _desktop;
        std::string _startup;
        std::string _programs;
        std::string _group;
        RemovalRecord _record;
    };

    void ExpectFlags (ShortcutFlags const & flags, bool main, bool help, bool dispatcher, bool uninstaller)
    {
        EXPECT_EQ (main, flags.mainProgram);
        EXPECT_EQ (help, flags.help);
        EXPECT_EQ (dispatcher, flags.dispatcher);
        EXPECT_EQ (uninstaller, flags.uninstaller);
    }
}

TEST_F (Shortcuts, GroupRemovedWithOneNotification)
{
    Ours (_desktop + "\\Vantrel.lnk");
    Ours (_desktop + "\\Vantrel Inbox.lnk");
    Ours (_startup + "\\Dispatcher.lnk", "Dispatcher.exe");
    InstallGroup (_group);
    // Elsewhere, only a search would reach it: there must be none.
    Ours (_programs + "\\Tools\\Vantrel.lnk");

    // Registered after the links exist. Only removals during the step are counted.
    RemovalWatch watch (CSIDL_COMMON_PROGRAMS);
    ASSERT_TRUE (watch.Registered ());
    ShortcutFlags flags;
    RemoveShortcuts (flags, _record);

    // All four flags are set, though Tools\Vantrel.lnk is never touched: a search runs only for
    // links that are still missing.
    ExpectFlags (flags, true, true, true, true);
    EXPECT_FALSE (TestKit::PathExists (_group));
    EXPECT_FALSE (TestKit::PathExists (_desktop + "\\Vantrel.lnk"));
    EXPECT_FALSE (TestKit::PathExists (_desktop + "\\Vantrel Inbox.lnk"));
    EXPECT_FALSE (TestKit::PathExists (_startup + "\\Dispatcher.lnk"));
    EXPECT_TRUE (TestKit::PathExists (_programs + "\\Tools\\Vantrel.lnk"));
    // One notification for the emptied group folder. Deleting the links themselves raises no
    // folder-removal events.
    EXPECT_EQ (1, watch.Count ());
    EXPECT_FALSE (_record.HasRemainder ());
    EXPECT_EQ (ItemState::Removed, _record.Find (ItemKind::Shortcut, _group + "\\Uninstall.lnk")->state);
}

TEST_F (Shortcuts, EachShortcutIsRecorded)
{
    Ours (_desktop + "\\Vantrel.lnk");
    InstallGroup (_programs + "\\Moved");
    TestKit::RemoveTree (_programs + "\\Moved\\Vantrel Help.lnk");
    std::string const held = _programs + "\\Moved\\Dispatcher.lnk";
    // Opened with only FILE_SHARE_READ, so the step's delete fails with a sharing violation. The
    // handle is closed only after the step.
    HANDLE file = ::CreateFileA (held.c_str (), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE (INVALID_HANDLE_VALUE, file);
    ShortcutFlags flags;
    RemoveShortcuts (flags, _record);
    ::CloseHandle (file);
    ItemKind const link = ItemKind::Shortcut;
    // Links that were never present are AlreadyAbsent. Links found by the search are recorded at
    // the place they were found. A link found nowhere keeps its group name.
    StepsKit::ExpectRecorded (_record, {
        { link, _desktop + "\\Vantrel.lnk", ItemState::Removed, 0 },
        { link, _desktop + "\\Vantrel Inbox.lnk", ItemState::AlreadyAbsent, 0 },
        { link, _startup + "\\Dispatcher.lnk", ItemState::AlreadyAbsent, 0 },
        // Found by the search: where it was found.
        { link, _programs + "\\Moved\\Vantrel.lnk", ItemState::Removed, 0 },
        { link, _programs + "\\Moved\\Uninstall.lnk", ItemState::Removed, 0 },
        { link, held, ItemState::Left, ERROR_SHARING_VIOLATION },
        // Found nowhere: under the name it had in the maker's group.
        { link, _group + "\\Vantrel Help.lnk", ItemState::AlreadyAbsent, 0 },
    });
}

TEST_F (Shortcuts, GroupWithAnotherFileStaysWithoutNotification)
{
    InstallGroup (_group);
    // A file that is not one of the product's links keeps the group folder alive.
    TestKit::WriteFile (_group + "\\Readme.txt");
    RemovalWatch watch (CSIDL_COMMON_PROGRAMS);
    ShortcutFlags flags;
    RemoveShortcuts (flags, _record);
    ExpectFlags (flags, true, true, true, true);
    EXPECT_TRUE (TestKit::PathExists (_group + "\\Readme.txt"));
    for (char const * name : GroupNames)
        EXPECT_FALSE (TestKit::PathExists (_group + "\\" + name)) << name;
    // The folder stays, so no removal is announced.
    EXPECT_EQ (0, watch.Count ());
}

TEST_F (Shortcuts, MovedShortcutsAreFoundAndDoubleDotFoldersSkipped)
{
    // "..Hidden" sorts first; the search must not enter it.
    InstallGroup (_programs + "\\..Hidden");
    // Two levels deep, so the search must recurse into subfolders.
    InstallGroup (_programs + "\\Moved\\Deeper");
    ShortcutFlags flags;
    RemoveShortcuts (flags, _record);
    ExpectFlags (flags, true, true, true, true);
    for (char const * name : GroupNames)
    {
        EXPECT_FALSE (TestKit::PathExists (_programs + "\\Moved\\Deeper\\" + name)) << name;
        // The "..Hidden" copies stay: the search skips any folder whose name starts with two dots.
        EXPECT_TRUE (TestKit::PathExists (_programs + "\\..Hidden\\" + name)) << name;
    }
    // Folders where the search found shortcuts are not removed.
    EXPECT_TRUE (TestKit::PathExists (_programs + "\\Moved\\Deeper"));
}

TEST_F (Shortcuts, OnlyTheMissingShortcutIsSearchedFor)
{
    for (char const * name : { "Vantrel.lnk", "Vantrel Help.lnk", "Dispatcher.lnk" })
        Ours (_group + "\\" + name);
    // Same names elsewhere; only Uninstall.lnk is still wanted.
    InstallGroup (_programs + "\\Tools");
    ShortcutFlags flags;
    RemoveShortcuts (flags, _record);
    ExpectFlags (flags, true, true, true, true);
    EXPECT_FALSE (TestKit::PathExists (_group));
    EXPECT_FALSE (TestKit::PathExists (_programs + "\\Tools\\Uninstall.lnk"));
    for (char const * name : { "Vantrel.lnk", "Vantrel Help.lnk", "Dispatcher.lnk" })
        EXPECT_TRUE (TestKit::PathExists (_programs + "\\Tools\\" + name)) << name;
}

TEST_F (Shortcuts, ForeignShortcutOfTheSameNameSurvives)
{
    for (char const * name : { "Vantrel.lnk", "Vantrel Help.lnk", "Dispatcher.lnk" })
        Ours (_group + "\\" + name);
    // Same name as the missing link, but with a foreign target.
    Foreign (_programs + "\\Other Product\\Uninstall.lnk");
    {
        ShortcutFlags flags;
        RemoveShortcuts (flags, _record);
        // Skipped, so still wanted.
        ExpectFlags (flags, true, true, true, false);
        EXPECT_TRUE (TestKit::PathExists (_programs + "\\Other Product\\Uninstall.lnk"));
    }
    // The search goes on past the foreign one and finds ours.
    Ours (_programs + "\\Zed\\Uninstall.lnk", "Uninstall.exe");
    ShortcutFlags flags;
    // Presetting three flags leaves only the uninstaller link to be searched for.
    flags.mainProgram = flags.help = flags.dispatcher = true;
    RemoveShortcuts (flags, _record);
    ExpectFlags (flags, true, true, true, true);
    EXPECT_TRUE (TestKit::PathExists (_programs + "\\Other Product\\Uninstall.lnk"));
    EXPECT_FALSE (TestKit::PathExists (_programs + "\\Zed\\Uninstall.lnk"));
}

// Sub-folders of the maker's group belong to its other products: a shortcut
// there is the product's only when its target says so.
TEST_F (Shortcuts, SubFolderOfTheMakersGroupGoesThroughTheTargetCheck)
{
    for (char const * name : { "Vantrel.lnk", "Vantrel Help.lnk", "Dispatcher.lnk" })
        Ours (_group + "\\" + name);
    // Under the maker's own group, yet its foreign target makes it another product's link.
    Foreign (_group + "\\Lumen\\Uninstall.lnk");
    {
        ShortcutFlags flags;
        RemoveShortcuts (flags, _record);
        ExpectFlags (flags, true, true, true, false);
        EXPECT_TRUE (TestKit::PathExists (_group + "\\Lumen\\Uninstall.lnk"));
    }
    // One of ours below the group passes the check like anywhere else.
    Ours (_group + "\\Older\\Uninstall.lnk", "Uninstall.exe");
    ShortcutFlags flags;
    flags.mainProgram = flags.help = flags.dispatcher = true;
    RemoveShortcuts (flags, _record);
    ExpectFlags (flags, true, true, true, true);
    EXPECT_FALSE (TestKit::PathExists (_group + "\\Older\\Uninstall.lnk"));
    EXPECT_TRUE (TestKit::PathExists (_group + "\\Lumen\\Uninstall.lnk"));
}

// A program folder recorded as a drive root would hold every target on the drive.
TEST_F (Shortcuts, ProgramFolderThatIsADriveRootMatchesNothing)
{
    for (char const * root : { "C:\\", "C:", "c:/" })
    {
        SCOPED_TRACE (root);
        // The root is stored both as the recorded program folder and as the running folder, so
        // both sources hold the same spelling.
        StepsKit::RecordLocations (HKEY_LOCAL_MACHINE, root, _scratch / "Catalog");
        SetRunningFolderForTest (root);
        Foreign (_programs + "\\Other Product\\Uninstall.lnk");
        ShortcutFlags flags;
        flags.mainProgram = flags.help = flags.dispatcher = true;
        RemoveShortcuts (flags, _record);
        // No target counts as inside a root, so the foreign link survives and the uninstaller flag
        // stays unset.
        ExpectFlags (flags, true, true, true, false);
        EXPECT_TRUE (TestKit::PathExists (_programs + "\\Other Product\\Uninstall.lnk"));
    }
    // Checked directly as well: a test object built with a root folder rejects a link whose target
    // lies under that root.
    ProductShortcutTest test (_group, "C:\\");
    std::string link = _programs + "\\Other Product\\Uninstall.lnk";
    EXPECT_FALSE (test.IsProducts ((_programs + "\\Other Product").c_str (), link.c_str ()));
}

TEST_F (Shortcuts, ProgramsFolderWithoutPathRaisesAfterDesktopAndStartup)
{
    Ours (_desktop + "\\Vantrel.lnk");
    Ours (_startup + "\\Dispatcher.lnk", "Dispatcher.exe");
    InstallGroup (_group);
    // From here on, the common Programs folder resolves to a folder with no path.
    SetSpecialFolderLookupForTest (ProgramsWithoutPath);
    ShortcutFlags flags;
    try
    {
        RemoveShortcuts (flags, _record);
        FAIL () << "no exception";
    }
    catch (Win::Exception e)
    {
        // The exception names no object; its text alone names the folder.
        EXPECT_STREQ ("Internal error: Cannot locate system folder Programs", e.GetText ());
        EXPECT_STREQ ("", e.GetObjectName ());
    }
    // The desktop and startup links were deleted before the Programs lookup failed. The group was
    // never reached.
    EXPECT_FALSE (TestKit::PathExists (_desktop + "\\Vantrel.lnk"));
    EXPECT_FALSE (TestKit::PathExists (_startup + "\\Dispatcher.lnk"));
    for (char const * name : GroupNames)
        EXPECT_TRUE (TestKit::PathExists (_group + "\\" + name)) << name;
    // All flags stay false even though desktop and startup links went: those links do not set
    // flags.
    ExpectFlags (flags, false, false, false, false);
}

TEST (ShortcutPaths, WithinFolder)
{
    // Comparison ignores letter case and a trailing separator on the folder. The folder itself
    // counts as within. A sibling that only shares a prefix ("Vantrel2"), an empty folder and a
    // shorter path are all outside.
    struct Case { char const * path; char const * folder; bool within; };
    Case const cases [] =
    {
        { "C:\\Program Files\\Vantrel\\Vantrel.exe", "C:\\Program Files\\Vantrel", true },
        { "c:\\program files\\vantrel\\Uninstall.exe", "C:\\Program Files\\Vantrel", true },
        { "C:\\Program Files\\Vantrel", "C:\\Program Files\\Vantrel\\", true },
        { "C:\\Program Files\\Vantrel2\\x.exe", "C:\\Program Files\\Vantrel", false },
        { "C:\\Program Files\\Other\\uninst.exe", "C:\\Program Files\\Vantrel", false },
        { "C:\\x.exe", "", false },
        { "C:\\Program", "C:\\Program Files\\Vantrel", false },
    };
    for (Case const & c : cases)
    {
        SCOPED_TRACE (c.path);
        EXPECT_EQ (c.within, ProductShortcutTest::IsWithin (c.path, c.folder));
    }
}
