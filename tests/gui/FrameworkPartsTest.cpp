// The makers, the loop and the small holders of the framework.
#include <windows.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "ProbeWindow.h"
#include "gui/CenterOnDesktop.h"
#include "errors/Exception.h"
#include "gui/GlobalAtom.h"
#include "gui/IconHolder.h"
#include "gui/MessageLoop.h"
#include "gui/ResourceString.h"
#include "gui/SharedMemory.h"

TEST (WindowClassMaker, BuildsTheClassFromTheResources)
{
    // The class name comes from string IDS_CLASS_NAME and the icons from IDI_UNINSTALL; style and
    // extra bytes are left at zero.
    Win::WindowClassMaker maker (IDS_CLASS_NAME, Probe::Instance (), IDI_UNINSTALL, Win::WindowProcedure);
    WNDCLASSEXA const & c = maker.GetClass ();
    EXPECT_STREQ ("VantrelUninstall", maker.GetClassName ());
    EXPECT_EQ (sizeof (WNDCLASSEXA), c.cbSize);
    EXPECT_EQ (0u, c.style);
    EXPECT_EQ (&Win::WindowProcedure, c.lpfnWndProc);
    EXPECT_EQ (0, c.cbClsExtra);
    EXPECT_EQ (0, c.cbWndExtra);
    EXPECT_EQ (reinterpret_cast<HBRUSH> (COLOR_WINDOW + 1), c.hbrBackground);
    // The menu name field carries the icon's id; the TopWindowMaker test shows that no menu
    // results from it.
    EXPECT_EQ (MAKEINTRESOURCEA (IDI_UNINSTALL), c.lpszMenuName);
    EXPECT_NE (nullptr, c.hIcon);
    EXPECT_NE (nullptr, c.hIconSm);
    // Large and small icons are distinct handles, each loaded at its own size.
    EXPECT_NE (c.hIcon, c.hIconSm);
}

TEST (WindowClassMaker, RegisteringAnExistingClassIsSilent)
{
    Win::WindowClassMaker maker (IDS_TEST_CLASS, Probe::Instance (), IDI_UNINSTALL, Win::WindowProcedure);
    Probe::TestClass ();    // registered already
    ::SetLastError (0xdeadbeef);
    EXPECT_NO_THROW (maker.Register ());
    EXPECT_EQ (0u, ::GetLastError ());
}

TEST (WindowClassMaker, FindsTheWindowOrItsLastActivePopup)
{
    Win::WindowClassMaker maker (IDS_TEST_CLASS, Probe::Instance (), IDI_UNINSTALL, Win::WindowProcedure);
    // FindExisting returns nullptr while no window of the class exists, then the window or its
    // last active popup.
    EXPECT_EQ (nullptr, maker.FindExisting ());
    Probe::RecordingController ctrl;
    Probe::Window main (ctrl, "Owner probe");
    EXPECT_EQ (main.Get (), maker.FindExisting ());

    HWND popup = ::CreateWindowExA (0, "Static", "Owned probe", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, main.Get (),
                                    nullptr, Probe::Instance (), nullptr);
    ASSERT_NE (nullptr, popup);
    ::SetActiveWindow (popup);
    EXPECT_EQ (popup, maker.FindExisting ());
    ::DestroyWindow (popup);
    EXPECT_EQ (main.Get (), maker.FindExisting ());
}

TEST (WindowMaker, TopWindowIsAVisiblePopupAtDefaultPlace)
{
    Win::TopWindowMaker top (IDS_TEST_CLASS, Probe::Instance ());
    // Defaults are WS_POPUP | WS_VISIBLE with no extended style; AddStyle ORs in WS_SYSMENU, and
    // WS_CHILD is in the mask to show it stays clear.
    EXPECT_EQ (static_cast<DWORD> (WS_POPUP | WS_VISIBLE), top.GetStyle ());
    EXPECT_EQ (0u, top.GetExStyle ());
    EXPECT_STREQ ("VantrelFrameworkProbe", top.GetClassName ());
    top.AddStyle (WS_SYSMENU);
    // The class must be registered before Create.
    Probe::TestClass ();
    Probe::RecordingController ctrl;
    HWND win = top.Create (ctrl, "Top probe");
    EXPECT_EQ (static_cast<LONG> (WS_POPUP | WS_VISIBLE | WS_SYSMENU),
               ::GetWindowLongA (win, GWL_STYLE) & (WS_POPUP | WS_VISIBLE | WS_SYSMENU | WS_CHILD));
    EXPECT_EQ (nullptr, ::GetMenu (win));   // the class's menu name names no menu
    ::DestroyWindow (win);
}

TEST (MessageLoop, ReturnsTheQuitCode)
{
    ::PostQuitMessage (42);
    Win::MessageLoop loop;
    EXPECT_EQ (42, loop.Run ());
    EXPECT_FALSE (Win::MessageLoop::IsRunning ());
}

TEST (ResourceString, ReadsTextsOfAnyLengthWhole)
{
    // Three lengths: a short name, exactly 63 characters (26 + 26 + 10 + 1) and one well beyond
    // that, each expected back without truncation.
    struct
    {
        UINT id;
        char const * text;
    } const cases [] = {
        { IDS_CLASS_NAME, "VantrelUninstall" },
        { IDS_TEST_63, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-" },
        { IDS_TEST_LONG, "A text that is longer than sixty-three characters must come back whole, whatever the "
                         "first buffer holds: it is read again into a buffer twice as big, and again, until it "
                         "fits. The end is here." },
    };
    for (auto const & c : cases)
    {
        Win::ResourceString text (Probe::Instance (), c.id);
        EXPECT_STREQ (c.text, text.c_str ());
    }
}

TEST (ResourceString, MissingStringThrows)
{
    try
    {
        // A missing string id throws rather than yielding an empty text; if it did not throw, FAIL
        // prints what came back.
        Win::ResourceString text (Probe::Instance (), IDS_TEST_NONE);
        FAIL () << text.c_str ();
    }
    catch (Win::Exception const & e)
    {
        EXPECT_STREQ ("Load String failed", e.GetText ());
    }
}

namespace
{
    // Measures an icon from the bitmaps GetIconInfo creates, which the caller must delete; returns
    // 0 by 0 if the query fails.
    SIZE IconSize (HICON icon)
    {
        ICONINFO info = {};
        SIZE size = { 0, 0 };
        if (!::GetIconInfo (icon, &info))
            return size;
        BITMAP bm = {};
        ::GetObjectA (info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof (bm), &bm);
        size.cx = bm.bmWidth;
        // A monochrome icon has no colour bitmap and its mask stacks the AND and XOR masks, so its
        // height is halved.
        size.cy = info.hbmColor != nullptr ? bm.bmHeight : bm.bmHeight / 2;
        if (info.hbmColor != nullptr)
            ::DeleteObject (info.hbmColor);
        ::DeleteObject (info.hbmMask);
        return size;
    }
}

TEST (IconHolder, LoadsBothSystemSizes)
{
    Win::IconHolder large (Probe::Instance (), IDI_UNINSTALL, Win::IconHolder::Large);
    Win::IconHolder small (Probe::Instance (), IDI_UNINSTALL, Win::IconHolder::Small);
    SIZE l = IconSize (large.Get ());
    SIZE s = IconSize (small.Get ());
    // Each holder loads at the system metric size for its kind.
    EXPECT_EQ (::GetSystemMetrics (SM_CXICON), l.cx);
    EXPECT_EQ (::GetSystemMetrics (SM_CYICON), l.cy);
    EXPECT_EQ (::GetSystemMetrics (SM_CXSMICON), s.cx);
    EXPECT_EQ (::GetSystemMetrics (SM_CYSMICON), s.cy);
}

TEST (IconHolder, MissingIconThrows)
{
    try
    {
        Win::IconHolder icon (Probe::Instance (), 4242, Win::IconHolder::Large);
        FAIL ();
    }
    catch (Win::Exception const & e)
    {
        EXPECT_STREQ ("Internal error: Icon load image failed.", e.GetText ());
        // The error code must be nonzero, carrying the system's reason for the failed load.
        EXPECT_NE (0u, e.GetError ());
    }
}

TEST (CenterOnDesktop, HalvesTheFreeSpaceTowardZero)
{
    struct
    {
        LONG right, bottom, width, height, x, y;
    } const cases [] = {
        { 1024, 768, 300, 200, 362, 284 },
        { 1024, 768, 301, 201, 361, 283 },
        { 800, 600, 1001, 603, -100, -1 },  // oversize: negative, rounded toward zero
    };
    for (auto const & c : cases)
    {
        // Expected origin is (right - width) / 2 and (bottom - height) / 2 with C++ division
        // toward zero: 723 / 2 gives 361, and (800 - 1001) / 2 = -201 / 2 gives -100, not -101.
        POINT p = Win::CenteredOrigin (c.right, c.bottom, c.width, c.height);
        EXPECT_EQ (c.x, p.x);
        EXPECT_EQ (c.y, p.y);
    }
}

TEST (CenterOnDesktop, MovesARealWindow)
{
    HWND win = ::CreateWindowExA (0, "Static", "Centred probe", WS_POPUP, 5, 5, 300, 120, nullptr, nullptr,
                                  Probe::Instance (), nullptr);
    ASSERT_NE (nullptr, win);
    // The window is only moved: the expected corner comes from the desktop rectangle, and the 300
    // by 120 size is checked to be unchanged.
    Win::CenterOnDesktop (win);
    RECT desktop;
    RECT rect;
    ::GetWindowRect (::GetDesktopWindow (), &desktop);
    ::GetWindowRect (win, &rect);
    EXPECT_EQ ((desktop.right - 300) / 2, rect.left);
    EXPECT_EQ ((desktop.bottom - 120) / 2, rect.top);
    EXPECT_EQ (300, rect.right - rect.left);
    EXPECT_EQ (120, rect.bottom - rect.top);
    ::DestroyWindow (win);
}

TEST (GlobalAtom, OwnedAtomIsDeletedWithItsHolder)
{
    ATOM atom = 0;
    {
        // The named holder adds the atom and the one built from the atom reads its name; once both
        // leave scope the name finds no atom.
        Win::GlobalAtom owned ("VantrelProbeOwnedAtom");
        atom = owned.Get ();
        ASSERT_NE (0, atom);
        EXPECT_EQ ("VantrelProbeOwnedAtom", owned.GetName ());
        Win::GlobalAtom borrowed (atom);
        EXPECT_EQ ("VantrelProbeOwnedAtom", borrowed.GetName ());
    }
    EXPECT_EQ (0, ::GlobalFindAtomA ("VantrelProbeOwnedAtom"));
    ::SetLastError (0xdeadbeef);
    // A zero atom gives an empty name without touching the last error.
    Win::GlobalAtom none (static_cast<ATOM> (0));
    EXPECT_EQ ("", none.GetName ());
    EXPECT_EQ (0u, ::GetLastError ());
}

TEST (SharedMemory, FailuresThrowUnlessQuiet)
{
    Win::SharedMemory memory;
    // Passing true makes Open and Map fail quietly, leaving nothing open and no view; without it
    // the same calls throw, Open naming the mapping with ERROR_FILE_NOT_FOUND.
    memory.Open ("VantrelProbeNoSuchMapping", true);
    EXPECT_FALSE (memory.IsOpen ());
    memory.Map (true);
    EXPECT_EQ (nullptr, memory.GetView ());
    try
    {
        memory.Open ("VantrelProbeNoSuchMapping");
        FAIL ();
    }
    catch (Win::Exception const & e)
    {
        EXPECT_STREQ ("Internal error: Cannot open shared memory", e.GetText ());
        EXPECT_STREQ ("VantrelProbeNoSuchMapping", e.GetObjectName ());
        EXPECT_EQ (static_cast<DWORD> (ERROR_FILE_NOT_FOUND), e.GetError ());
    }
    EXPECT_THROW (memory.Map (), Win::Exception);

    // KernelHandle keeps the paging-file-backed mapping alive while memory opens and maps it; the
    // size check allows more than the 100 bytes asked for.
    Win::KernelHandle mapping (::CreateFileMappingA (INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 100,
                                                     "VantrelProbeSharedMemory"));
    memory.Open ("VantrelProbeSharedMemory");
    memory.Map ();
    ASSERT_NE (nullptr, memory.GetView ());
    EXPECT_GE (memory.GetSize (), 100u);
}
