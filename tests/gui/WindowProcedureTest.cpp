// The window procedure's dispatch: which operation a message reaches, with
// which arguments, and what goes back to the sender.
#include <windows.h>
#include <dde.h>
#include <shlobj.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "ProbeWindow.h"
#include "errors/Exception.h"

namespace
{
    // Each test gets a fresh RecordingController bound to a fresh probe window. The controller
    // records one text line per operation the procedure reaches, and its answer, userResult and
    // handler fields steer what the procedure does next.
    class WindowProcedure : public ::testing::Test
    {
    protected:
        // Declared before window, so it is constructed first and outlives the window; the window
        // binds to it while being created.
        Probe::RecordingController ctrl;
        Probe::Window window { ctrl };
        HWND Win () const { return window.Get (); }

        // Clears the record first, so afterwards ctrl.calls holds only what this one message
        // caused and never calls left over from creation.
        LRESULT Send (UINT msg, WPARAM w, LPARAM l)
        {
            ctrl.calls.clear ();
            // SendMessageA runs the procedure synchronously, so the record is complete on return
            // and the value is exactly what the procedure gave back.
            return ::SendMessageA (Win (), msg, w, l);
        }
    };

    // Turns a plain number into an LPARAM for handles the procedure only passes on; the record
    // echoes them in hex, so 0x5678 shows as 5678.
    LPARAM Fake (std::uintptr_t v) { return static_cast<LPARAM> (v); }

    // One row of simpleCases: a message, its raw wParam and lParam, the one line the controller
    // must record, and the sender's result. The records show how the arguments are decoded: a
    // WM_SIZE width of 0xFFFF comes out as 65535, so that word is unsigned; a WM_MOUSEMOVE x of -5
    // stays -5, so coordinates are signed; MK_LBUTTON|MK_SHIFT is 1|4 = 5.
    struct Case
    {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
        char const * call;      // the recorded call
        LRESULT returned;       // what the sender gets when the operation answers true
    };

    // The simple slots: one message each, decoded arguments, the sender's result.
    Case const simpleCases [] = {
        { WM_ENDSESSION, 1, Fake (0x80000000), "EndSession 1 1", 0 },
        { WM_ENDSESSION, 1, 0, "EndSession 1 0", 0 },
        { WM_ACTIVATE, MAKEWPARAM (WA_CLICKACTIVE, 1), Fake (0x5678), "Activate 1 1 5678", 0 },
        { WM_ACTIVATE, MAKEWPARAM (WA_ACTIVE, 0), 0, "Activate 0 0 0", 0 },
        { WM_ACTIVATE, MAKEWPARAM (WA_INACTIVE, 1), Fake (0x5678), "Deactivate 1 5678", 0 },
        { WM_MOUSEACTIVATE, 0x5678, MAKELPARAM (HTCAPTION, WM_LBUTTONDOWN), "MouseActivate 2 1", MA_ACTIVATE },
        { WM_SETFOCUS, 0x5678, 0, "Focus 5678", 0 },
        { WM_KILLFOCUS, 0x5678, 0, "KillFocus 5678", 0 },
        { WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM (0xFFFF, 480), "Size 65535 480 2", 0 },
        { WM_SHOWWINDOW, 1, SW_PARENTOPENING, "ShowWindow 1", 0 },
        { WM_SETTINGCHANGE, 7, 0, "SettingChange 7 0", 0 },
        { WM_VSCROLL, MAKEWPARAM (SB_THUMBTRACK, 40000), 0, "VScroll 5 40000", 0 },
        { WM_HSCROLL, MAKEWPARAM (SB_LINEDOWN, 3), 0, "HScroll 1 3", 0 },
        { WM_COMMAND, MAKEWPARAM (40001, 1), 0, "Command 40001 1", 0 },
        { WM_COMMAND, MAKEWPARAM (40001, 0), 0, "Command 40001 0", 0 },
        { WM_COMMAND, MAKEWPARAM (1001, BN_DOUBLECLICKED), Fake (0x5678), "Control 5678 1001 5", 0 },
        { WM_INITMENUPOPUP, 0x4321, MAKELPARAM (3, 0), "InitPopup 4321 3", 0 },
        { WM_INITMENUPOPUP, 0x4321, MAKELPARAM (0, 1), "InitSystemPopup 4321 0", 0 },
        { WM_EXITMENULOOP, 1, 0, "ExitMenuLoop 1", 0 },
        { WM_MENUSELECT, MAKEWPARAM (5, MF_POPUP | MF_HILITE), Fake (0x4321), "MenuSelectPopup 5 90 4321", 0 },
        { WM_MENUSELECT, MAKEWPARAM (5, MF_POPUP | MF_SYSMENU), Fake (0x4321), "MenuSelectPopup 5 2010 4321", 0 },
        { WM_MENUSELECT, MAKEWPARAM (SC_CLOSE, MF_SYSMENU), Fake (0x4321), "MenuSelectSystem 61536 2000 4321", 0 },
        { WM_MENUSELECT, MAKEWPARAM (7, MF_HILITE), Fake (0x4321), "MenuSelect 7 80 4321", 0 },
        // The menu was closed: no popup or system flags may be read from 0xFFFF.
        { WM_MENUSELECT, MAKEWPARAM (0, 0xFFFF), 0, "MenuSelect 0 f0000000 0", 0 },
        { WM_MENUSELECT, MAKEWPARAM (0, 0xFFFF), Fake (0x4321), "MenuSelectPopup 0 ffff 4321", 0 },
        { WM_CONTEXTMENU, 0x5678, MAKELPARAM (-1, -1), "ContextMenu 5678 -1 -1", 0 },
        { WM_TIMER, 42, 0, "Timer 42", 0 },
        { WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, MAKELPARAM (-5, 300), "MouseMove -5 300 5", 0 },
        { WM_MOUSEWHEEL, MAKEWPARAM (0, WHEEL_DELTA), MAKELPARAM (10, 20), "WheelMouse 780000", 0 },
        { WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM (12, -34), "LButtonDown 12 -34 1", 0 },
        { WM_LBUTTONUP, 0, MAKELPARAM (32767, -32768), "LButtonUp 32767 -32768 0", 0 },
        { WM_LBUTTONDBLCLK, MK_CONTROL, MAKELPARAM (1, 2), "LButtonDblClick 1 2 8", 0 },
        { WM_CAPTURECHANGED, 0, Fake (0x5678), "CaptureChanged 5678", 0 },
        { WM_CHAR, 'a', 0x1E0001, "Char 61 1966081", 0 },
        { WM_USER + 1, 11, 22, "UserMessage 401 11 22", 0 },
        { 0x7FFF, 1, 2, "UserMessage 7fff 1 2", 0 },
    };
}

// More rows, traced: MF_POPUP|MF_HILITE is 0x10|0x80, recorded as 90, and SC_CLOSE is recorded in
// decimal as 61536. WM_COMMAND with lParam 0 becomes Command, while with a control handle it
// becomes Control, with BN_DOUBLECLICKED as 5. WM_USER + 1 shows as 401, and 0x7FFF still counts
// as a private message.
TEST_F (WindowProcedure, DecodesTheArgumentsOfEachSimpleSlot)
{
    for (Case const & c : simpleCases)
    {
        SCOPED_TRACE (c.call);
        // Only the WM_MOUSEACTIVATE row expects a nonzero result, MA_ACTIVATE; every other handled
        // slot answers 0.
        EXPECT_EQ (c.returned, Send (c.msg, c.wParam, c.lParam));
        // Exactly one record shows that no slot also fell through to another; the assert stops the
        // test before calls[0] is read from an empty record.
        ASSERT_EQ (1u, ctrl.calls.size ());
        EXPECT_EQ (c.call, ctrl.calls [0]);
    }
}

// WM_GETTEXT has no slot, so DefWindowProcA copies the caption and returns its length, 15 for the
// text set here. WM_USER - 1 lies just below the private range and also gets only the default.
TEST_F (WindowProcedure, UnboundAndUnknownMessagesGetDefaultHandling)
{
    // Outside the table: nothing is called, DefWindowProcA answers.
    char text [64] = "";
    ::SetWindowTextA (Win (), "Framework probe");
    ctrl.calls.clear ();
    EXPECT_EQ (15, ::SendMessageA (Win (), WM_GETTEXT, sizeof (text), reinterpret_cast<LPARAM> (text)));
    EXPECT_STREQ ("Framework probe", text);
    EXPECT_EQ (0, Send (WM_USER - 1, 0, 0));
    EXPECT_TRUE (ctrl.calls.empty ());
}

TEST_F (WindowProcedure, CreationBindsTheControllerBeforeWmCreate)
{
    Probe::RecordingController other;
    Probe::Window win (other, "Second probe");
    ASSERT_NE (nullptr, win.Get ());
    EXPECT_EQ (win.Get (), other.GetWindow ());
    // The window keeps the controller's address in GWLP_USERDATA from creation onward.
    EXPECT_EQ (reinterpret_cast<LONG_PTR> (&other), ::GetWindowLongPtrA (win.Get (), GWLP_USERDATA));
    ASSERT_FALSE (other.calls.empty ());
    // Create is the first call recorded, so the controller is bound before WM_CREATE is handled.
    EXPECT_EQ ("Create 0 Second probe", other.calls [0]);   // success preset false
}

TEST_F (WindowProcedure, FailedCreationThrowsWindowCreationFailed)
{
    Probe::RecordingController failing;
    // Makes the Create slot report failure, so creation fails inside the Window constructor.
    failing.createSuccess = false;
    try
    {
        Probe::Window win (failing, "Doomed probe");
        FAIL () << "the window was created";
    }
    catch (Win::Exception const & e)
    {
        EXPECT_STREQ ("Internal error: Window Creation Failed.", e.GetText ());
        EXPECT_STREQ ("Doomed probe", e.GetObjectName ());
    }
    // No window with this class and caption is left behind by the failed creation.
    EXPECT_EQ (nullptr, ::FindWindowA ("VantrelFrameworkProbe", "Doomed probe"));
}

TEST_F (WindowProcedure, DeclinedCloseDestroysTheWindowAndOnDestroyRuns)
{
    // With the answer false, the close is declined. DefWindowProcA then destroys the window, and
    // WM_DESTROY reaches Destroy within the same Send.
    ctrl.answer = false;
    Send (WM_CLOSE, 0, 0);
    EXPECT_FALSE (::IsWindow (Win ()));
    ASSERT_EQ (2u, ctrl.calls.size ());
    EXPECT_EQ ("Close", ctrl.calls [0]);
    EXPECT_EQ ("Destroy", ctrl.calls [1]);
}

TEST_F (WindowProcedure, HandledCloseKeepsTheWindow)
{
    Send (WM_CLOSE, 0, 0);
    EXPECT_TRUE (::IsWindow (Win ()));
}

TEST_F (WindowProcedure, DestroyAnswersZeroWithoutTheDefault)
{
    for (bool answer : { true, false })
    {
        ctrl.answer = answer;
        ctrl.calls.clear ();
        // Called directly on the live window, not sent. The result is 0 whatever Destroy answers,
        // so WM_DESTROY never falls to DefWindowProcA.
        EXPECT_EQ (0, Win::WindowProcedure (Win (), WM_DESTROY, 0, 0));
        EXPECT_EQ ("Destroy", ctrl.Last ());
    }
}

TEST_F (WindowProcedure, PrivateMessageResultGoesBackToTheSender)
{
    EXPECT_EQ (0, Send (WM_USER + 1, 0x11, 0x22));
    // Both arguments are recorded in decimal (0x11 is 17, 0x22 is 34); userResult is still 0, so
    // the sender sees 0.
    EXPECT_EQ ("UserMessage 401 17 34", ctrl.Last ());
    ctrl.userResult = 0x55AA;
    EXPECT_EQ (0x55AA, Send (WM_USER + 1, 0x11, 0x22));
    // Declined: DefWindowProcA answers 0 whatever the record holds.
    ctrl.answer = false;
    EXPECT_EQ (0, Send (WM_USER + 1, 0, 0));
}

TEST_F (WindowProcedure, RegisteredMessagesReachTheirOwnSlot)
{
    // Registered messages come from 0xC000 to 0xFFFF, above the private range, and reach
    // RegisteredMessage rather than UserMessage.
    UINT msg = ::RegisterWindowMessageA ("VantrelFrameworkProbeMessage");
    ASSERT_GE (msg, 0xC000u);
    ctrl.userResult = 77;
    EXPECT_EQ (77, Send (msg, 3, 4));
    EXPECT_EQ ("RegisteredMessage 3 4", ctrl.Last ());
}

TEST_F (WindowProcedure, DrawItemOnlyForControls)
{
    DRAWITEMSTRUCT item = {};
    item.CtlType = ODT_BUTTON;
    item.CtlID = 5;
    item.itemID = 9;
    item.hDC = reinterpret_cast<HDC> (0x4444);
    // A button item reaches DrawItem with itemID and hDC, and the sender gets TRUE.
    EXPECT_EQ (TRUE, Send (WM_DRAWITEM, 5, reinterpret_cast<LPARAM> (&item)));
    EXPECT_EQ ("DrawItem 9 4444", ctrl.Last ());
    // A menu item is not passed on, so nothing is recorded.
    item.CtlType = ODT_MENU;
    Send (WM_DRAWITEM, 0, reinterpret_cast<LPARAM> (&item));
    EXPECT_TRUE (ctrl.calls.empty ());
}

namespace
{
    // Handles every notification with result 1234 and keeps the code it saw, so the test can check
    // both that it ran and that its result reached the sender.
    class Notes : public Win::NotifyHandler
    {
    public:
        bool OnNotify (NMHDR * hdr, LRESULT & result) override
        {
            code = hdr->code;
            result = 1234;
            return true;
        }
        UINT code = 0;
    };

    // Stores a name for whichever method the procedure chose, so a wrong branch shows as a wrong
    // name and no branch as an empty string.
    class Keys : public Win::KeyboardHandler
    {
    public:
        std::string seen;
        bool OnPageUp () override { seen = "PageUp"; return true; }
        bool OnPageDown () override { seen = "PageDown"; return true; }
        bool OnUp () override { seen = "Up"; return true; }
        bool OnDown () override { seen = "Down"; return true; }
        bool OnLeft () override { seen = "Left"; return true; }
        bool OnRight () override { seen = "Right"; return true; }
        bool OnHome () override { seen = "Home"; return true; }
        bool OnEnd () override { seen = "End"; return true; }
        bool OnReturn () override { seen = "Return"; return true; }
        bool OnDelete () override { seen = "Delete"; return true; }
        bool OnBackspace () override { seen = "Backspace"; return true; }
        bool OnEscape () override { seen = "Escape"; return true; }
        bool OnCharKey (unsigned vKey) override { seen = "Char " + Probe::Hex (vKey); return true; }
        bool OnOtherKey (unsigned vKey) override { seen = "Other " + Probe::Hex (vKey); return true; }
        bool OnFunctionKey (unsigned n) override { seen = "F" + std::to_string (n); return true; }
    };
}

TEST_F (WindowProcedure, NotifyGoesToTheHandlerOfTheSender)
{
    NMHDR hdr = {};
    hdr.hwndFrom = reinterpret_cast<HWND> (0x5678);
    hdr.idFrom = 1000;
    hdr.code = NM_CLICK;
    // No handler: default handling.
    EXPECT_EQ (0, Send (WM_NOTIFY, 1000, reinterpret_cast<LPARAM> (&hdr)));
    // ctrl.notify is still unset, so GetNotifyHandler, asked with hwndFrom and idFrom, yields no
    // handler and the sender gets 0.
    EXPECT_EQ ("GetNotifyHandler 5678 1000", ctrl.Last ());
    Notes notes;
    ctrl.notify = &notes;
    EXPECT_EQ (1234, Send (WM_NOTIFY, 1000, reinterpret_cast<LPARAM> (&hdr)));
    EXPECT_EQ (static_cast<UINT> (NM_CLICK), notes.code);
}

TEST_F (WindowProcedure, KeyDownGoesToTheKeyboardHandlerAlone)
{
    struct KeyCase
    {
        UINT vKey;
        char const * seen;
    };
    // Named keys go to their own methods, and '0' and 'Z' reach OnCharKey as 30 and 5a. VK_LWIN
    // and VK_DIVIDE reach OnOtherKey, F1 and F24 reach OnFunctionKey numbered from 1, and VK_SHIFT
    // and VK_NUMLOCK reach no method.
    KeyCase const cases [] = {
        { VK_PRIOR, "PageUp" }, { VK_NEXT, "PageDown" }, { VK_UP, "Up" }, { VK_DOWN, "Down" },
        { VK_LEFT, "Left" }, { VK_RIGHT, "Right" }, { VK_HOME, "Home" }, { VK_END, "End" },
        { VK_RETURN, "Return" }, { VK_DELETE, "Delete" }, { VK_BACK, "Backspace" }, { VK_ESCAPE, "Escape" },
        { '0', "Char 30" }, { 'Z', "Char 5a" }, { VK_LWIN, "Other 5b" }, { VK_DIVIDE, "Other 6f" },
        { VK_F1, "F1" }, { VK_F24, "F24" }, { VK_SHIFT, "" }, { VK_NUMLOCK, "" },
    };
    Keys keys;
    ctrl.keys = &keys;
    for (KeyCase const & c : cases)
    {
        SCOPED_TRACE (c.seen);
        keys.seen.clear ();
        Send (WM_KEYDOWN, c.vKey, 1);
        EXPECT_EQ (c.seen, keys.seen);
        EXPECT_TRUE (ctrl.calls.empty ());  // OnKeyDown never runs
    }
    // Without a handler the key goes to OnKeyDown.
    ctrl.keys = nullptr;
    // Both arguments are recorded in hex: 'A' is 41, and lParam 0x1E0001 shows as 1e0001.
    Send (WM_KEYDOWN, 'A', 0x1E0001);
    EXPECT_EQ ("KeyDown 41 1e0001", ctrl.Last ());
}

namespace
{
    // An HDROP as the shell builds it: DROPFILES and a double-zero-ended list.
    HDROP MakeDrop (char const * files, std::size_t size)
    {
        // GMEM_ZEROINIT leaves every DROPFILES field but pFiles at zero, so the names are read as
        // ANSI; pFiles is the offset from the block's start to the list.
        HGLOBAL mem = ::GlobalAlloc (GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof (DROPFILES) + size);
        DROPFILES * drop = static_cast<DROPFILES *> (::GlobalLock (mem));
        drop->pFiles = sizeof (DROPFILES);
        std::memcpy (reinterpret_cast<char *> (drop) + sizeof (DROPFILES), files, size);
        ::GlobalUnlock (mem);
        return static_cast<HDROP> (mem);
    }
}

TEST_F (WindowProcedure, DropIsFinishedWhetherHandledOrNot)
{
    // sizeof also counts the literal's own terminator, so the list ends with two zeros after
    // b.txt.
    char const files [] = "C:\\a.txt\0C:\\b.txt\0";
    for (bool answer : { true, false })
    {
        ctrl.answer = answer;
        HDROP drop = MakeDrop (files, sizeof (files));
        ASSERT_NE (0u, ::GlobalSize (drop));
        Send (WM_DROPFILES, reinterpret_cast<WPARAM> (drop), 0);
        // The names are recorded whatever the answer is.
        EXPECT_EQ ("DropFiles C:\\a.txt C:\\b.txt", ctrl.Last ());
        // DragFinish freed the memory.
        EXPECT_EQ (0u, ::GlobalSize (drop));
    }
}

TEST_F (WindowProcedure, DdeInitiateReadsBothAtomsWithoutDeletingThem)
{
    ATOM app = ::GlobalAddAtomA ("VantrelProbeApp");
    ATOM topic = ::GlobalAddAtomA ("VantrelProbeTopic");
    Send (WM_DDE_INITIATE, 0x5678, MAKELPARAM (app, topic));
    EXPECT_EQ ("DdeInitiate 5678 VantrelProbeApp VantrelProbeTopic", ctrl.Last ());
    char name [64];
    // GlobalGetAtomNameA succeeds only while the atom exists, so the procedure did not delete it.
    EXPECT_NE (0u, ::GlobalGetAtomNameA (app, name, sizeof (name)));
    EXPECT_NE (0u, ::GlobalGetAtomNameA (topic, name, sizeof (name)));
    ::GlobalDeleteAtom (app);
    ::GlobalDeleteAtom (topic);
}

TEST_F (WindowProcedure, InterprocessPackageMapsTheNamedMemory)
{
    // A 4096-byte mapping backed by the paging file, named so it can be found through the atom's
    // text.
    Win::KernelHandle mapping (::CreateFileMappingA (INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096,
                                                     "VantrelProbeMapping"));
    ASSERT_TRUE (mapping.IsValid ());
    {
        // The view lives in an inner scope, so it is unmapped before the message is sent and only
        // the mapping remains.
        Win::MappedView view (::MapViewOfFile (mapping.Get (), FILE_MAP_WRITE, 0, 0, 0));
        std::strcpy (static_cast<char *> (view.Get ()), "package");
    }
    ATOM name = ::GlobalAddAtomA ("VantrelProbeMapping");
    ctrl.userResult = 9;
    EXPECT_EQ (9, Send (Win::MsgInterprocessPackage, 3, MAKELPARAM (name, 0)));
    EXPECT_EQ ("InterprocessPackage 3 package 0", ctrl.Last ());
    ::GlobalDeleteAtom (name);

    ATOM missing = ::GlobalAddAtomA ("VantrelProbeNoMapping");
    Send (Win::MsgInterprocessPackage, 4, MAKELPARAM (missing, 0));
    // With no mapping of that name, the controller still gets the call, with (none) and
    // ERROR_FILE_NOT_FOUND.
    EXPECT_EQ ("InterprocessPackage 4 (none) " + std::to_string (ERROR_FILE_NOT_FOUND), ctrl.Last ());
    char text [64];
    EXPECT_NE (0u, ::GlobalGetAtomNameA (missing, text, sizeof (text)));   // not the procedure's to delete
    ::GlobalDeleteAtom (missing);
}

TEST (WindowController, DestroyedControllerNoLongerReceivesMessages)
{
    HWND win = nullptr;
    {
        Probe::RecordingController gone;
        gone.userResult = 5;
        Probe::TestClass ();
        Win::WindowMaker maker (IDS_TEST_CLASS, Probe::Instance ());
        maker.SetStyle (WS_POPUP);
        // A WS_POPUP window whose controller dies at the end of this block while the window lives
        // on.
        win = maker.Create (gone, "Orphan probe");
        EXPECT_EQ (5, ::SendMessageA (win, WM_USER + 1, 0, 0));
    }
    // The window outlived its controller: default handling only.
    EXPECT_EQ (0, ::GetWindowLongPtrA (win, GWLP_USERDATA));
    EXPECT_EQ (0, ::SendMessageA (win, WM_USER + 1, 0, 0));
    ::DestroyWindow (win);
}
