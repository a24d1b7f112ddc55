// Dialog 103 from the program's resources, run by the framework's dialog
// procedure and driven like a user would.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProbeWindow.h"
#include "gui/DialogController.h"
#include "errors/Exception.h"
#include "gui/ExceptionCarrier.h"
#include "errors/MessageOutput.h"
#include "support/WindowProbe.h"

namespace
{
    // The extended dialog template, read as the dialog manager reads it.
    struct TemplateItem
    {
        // Fields follow the order of an extended item entry; the help id is read and dropped, and
        // cls and text hold either names or "#n" ordinals from NameOrOrdinal.
        DWORD exStyle = 0, style = 0;
        short x = 0, y = 0, cx = 0, cy = 0;
        DWORD id = 0;
        std::string cls, text;
    };
    // Header fields of the extended template in file order; the font fields stay zero and empty
    // unless the style carries DS_SETFONT.
    struct Template
    {
        WORD version = 0, signature = 0;
        DWORD exStyle = 0, style = 0;
        short x = 0, y = 0, cx = 0, cy = 0;
        std::string menu, cls, title, font;
        WORD points = 0, weight = 0;
        BYTE italic = 0, charset = 0;
        std::vector<TemplateItem> items;
    };

    // Sequential cursor over the locked resource bytes; _start is kept only so AlignDword can
    // round relative to the template's beginning.
    class Reader
    {
    public:
        explicit Reader (BYTE const * p) : _start (p), _p (p) {}
        // Copies sizeof (T) bytes with memcpy rather than casting the pointer, so fields at
        // unaligned offsets read correctly, then advances; there is no bounds check, so the caller
        // must follow the layout exactly.
        template <class T>
        T Get ()
        {
            T v;
            std::memcpy (&v, _p, sizeof (T));
            _p += sizeof (T);
            return v;
        }
        // A name or an ordinal ("#n"), as the template stores it.
        std::string NameOrOrdinal ()
        {
            // A first word of 0xFFFF marks an ordinal held in the next word, so 0xFFFF 0x0080
            // reads as "#128"; a first word of 0 ends the loop at once and gives the empty string.
            WORD first = Get<WORD> ();
            if (first == 0xFFFF)
                return "#" + std::to_string (Get<WORD> ());
            std::string s;
            // Reads UTF-16 units up to the terminating zero and narrows each to char, so only
            // ASCII names compare equal to the expected strings.
            for (WORD c = first; c != 0; c = Get<WORD> ())
                s += static_cast<char> (c);
            return s;
        }
        // Rounds the offset from the template start up to a multiple of four: offset 37 becomes
        // 40, offset 40 stays 40.
        void AlignDword () { _p = _start + ((_p - _start + 3) & ~3); }
        void Skip (std::size_t n) { _p += n; }

    private:
        BYTE const * _start;
        BYTE const * _p;
    };

    // Walks the DIALOGEX template of the given id in the program's own module, in the order the
    // dialog manager lays it out; each field's position depends on the length of the ones before
    // it, so no step can be skipped or reordered.
    Template ReadTemplate (UINT id)
    {
        HRSRC res = ::FindResourceA (nullptr, MAKEINTRESOURCEA (id), MAKEINTRESOURCEA (5));  // RT_DIALOG
        EXPECT_NE (nullptr, res);
        Template t;
        // On a missing resource the failed expectation is already recorded and an empty Template
        // comes back, so the caller's checks fail instead of reading through a null pointer.
        if (res == nullptr)
            return t;
        // A null module means the executable's own image; the resource is locked in place and
        // needs no freeing.
        Reader r (static_cast<BYTE const *> (::LockResource (::LoadResource (nullptr, res))));
        t.version = r.Get<WORD> ();
        t.signature = r.Get<WORD> ();
        r.Get<DWORD> ();   // help id
        t.exStyle = r.Get<DWORD> ();
        t.style = r.Get<DWORD> ();
        WORD count = r.Get<WORD> ();
        t.x = r.Get<short> (); t.y = r.Get<short> (); t.cx = r.Get<short> (); t.cy = r.Get<short> ();
        t.menu = r.NameOrOrdinal ();
        t.cls = r.NameOrOrdinal ();
        t.title = r.NameOrOrdinal ();
        // The font block exists only with DS_SETFONT; reading it otherwise would shift every later
        // field.
        if (t.style & DS_SETFONT)
        {
            t.points = r.Get<WORD> ();
            t.weight = r.Get<WORD> ();
            t.italic = r.Get<BYTE> ();
            t.charset = r.Get<BYTE> ();
            t.font = r.NameOrOrdinal ();
        }
        for (WORD i = 0; i < count; ++i)
        {
            // Each item entry starts on a DWORD boundary measured from the template start.
            r.AlignDword ();
            TemplateItem item;
            r.Get<DWORD> ();   // help id
            item.exStyle = r.Get<DWORD> ();
            item.style = r.Get<DWORD> ();
            item.x = r.Get<short> (); item.y = r.Get<short> (); item.cx = r.Get<short> (); item.cy = r.Get<short> ();
            item.id = r.Get<DWORD> ();
            item.cls = r.NameOrOrdinal ();
            item.text = r.NameOrOrdinal ();
            // The word after the text counts bytes of creation data, which are skipped unread.
            r.Skip (r.Get<WORD> ());
            t.items.push_back (item);
        }
        return t;
    }
}

// Pins the header and all four controls in creation order, as the dialog manager will build them;
// the running-dialog tests rely on this order to reach the picture.
TEST (DialogTemplate, ConfirmationDialogIsAsDesigned)
{
    Template t = ReadTemplate (IDD_UNINSTALL);
    EXPECT_EQ (1, t.version);
    EXPECT_EQ (0xFFFF, t.signature);   // DIALOGEX
    // The style is checked once as a raw value and once as named flags.
    EXPECT_EQ (0x80C000C0u, t.style);
    EXPECT_EQ (static_cast<DWORD> (WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT), t.style);
    EXPECT_EQ (0u, t.exStyle);
    EXPECT_EQ (0, t.x);
    EXPECT_EQ (0, t.y);
    EXPECT_EQ (232, t.cx);
    EXPECT_EQ (110, t.cy);
    EXPECT_EQ ("", t.menu);
    EXPECT_EQ ("", t.cls);
    EXPECT_EQ ("Vantrel Uninstaller", t.title);
    EXPECT_EQ (8, t.points);
    EXPECT_EQ (0, t.weight);
    EXPECT_EQ (0, t.italic);
    EXPECT_EQ (1, t.charset);
    EXPECT_EQ ("MS Sans Serif", t.font);

    // Classes "#128" and "#130" are the predefined button and static class ordinals; text "#101"
    // is an ordinal naming an image resource, and id 0xFFFFFFFF is -1 stored in the item's DWORD
    // id field.
    struct Expected
    {
        DWORD id, style, exStyle;
        short x, y, cx, cy;
        char const * cls;
        char const * text;
    } const expected [] = {
        { IDC_NO, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 132, 89, 93, 14, "#128", "No, Wait!" },
        { IDC_YES, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 7, 89, 93, 14, "#128",
          "Yes, Remove Vantrel" },
        { 0xFFFFFFFF, WS_CHILD | WS_VISIBLE | SS_BITMAP, 0, 7, 7, 64, 64, "#130", "#101" },
        { IDC_MESSAGE, WS_CHILD | WS_VISIBLE | SS_CENTER | SS_SUNKEN | WS_GROUP, WS_EX_CLIENTEDGE, 97, 7, 128, 64,
          "#130", "This program will remove Vantrel from your computer." },
    };
    // ASSERT ends the test before the loop can index past a shorter item list.
    ASSERT_EQ (4u, t.items.size ());
    for (std::size_t i = 0; i < 4; ++i)
    {
        // Adds the item index to every failure message from this pass.
        SCOPED_TRACE (i);
        TemplateItem const & item = t.items [i];
        Expected const & e = expected [i];
        EXPECT_EQ (e.id, item.id);
        EXPECT_EQ (e.style, item.style);
        EXPECT_EQ (e.exStyle, item.exStyle);
        EXPECT_EQ (e.x, item.x);
        EXPECT_EQ (e.y, item.y);
        EXPECT_EQ (e.cx, item.cx);
        EXPECT_EQ (e.cy, item.cy);
        EXPECT_EQ (e.cls, item.cls);
        EXPECT_EQ (e.text, item.text);
    }
}

TEST (DialogTemplate, ProductPictureIs128SquareWith256Colours)
{
    // Loaded as a DIB section so that GetObject can fill a DIBSECTION; the size it returns
    // confirms a DIB section was made.
    HBITMAP bmp = static_cast<HBITMAP> (::LoadImageA (::GetModuleHandleA (nullptr), MAKEINTRESOURCEA (IDB_PRODUCT),
                                                      IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE (nullptr, bmp);
    DIBSECTION dib = {};
    ASSERT_EQ (static_cast<int> (sizeof (dib)), ::GetObjectA (bmp, sizeof (dib), &dib));
    EXPECT_EQ (128, dib.dsBmih.biWidth);
    // Height is negative for a top-down DIB, hence the absolute value; 8 bits per pixel gives the
    // 256 colours.
    EXPECT_EQ (128, std::abs (dib.dsBmih.biHeight));
    EXPECT_EQ (8, dib.dsBmih.biBitCount);
    ::DeleteObject (bmp);
}

namespace
{
    // Reads the live dialog in OnInitDialog; 1001 and 1002 end it as the
    // uninstaller's confirmation does. 'fail' makes 1001 throw instead.
    class ConfirmController : public Dialog::ModalController
    {
    public:
        // Set by each test before RunModal; only a click on IDC_YES consults it.
        enum class Fail { None, WinException, Other } fail = Fail::None;
        bool initialised = false;
        bool pictureShown = false;
        std::string messageText;
        LONG messageExStyle = 0;

        // Captures the live controls while the dialog exists, since the tests read these fields
        // only after RunModal has returned and the window is gone.
        void OnInitDialog () override
        {
            initialised = GetWindow () != nullptr;
            // The picture's id is -1, so it is reached as the next window after IDC_YES, which
            // holds only while the template keeps it third.
            HWND picture = ::GetWindow (::GetDlgItem (_h, IDC_YES), GW_HWNDNEXT);
            pictureShown = ::SendMessageA (picture, STM_GETIMAGE, IMAGE_BITMAP, 0) != 0;
            // 128 bytes hold the 52-character message; a longer text would come back cut short.
            char text [128] = "";
            ::GetDlgItemTextA (_h, IDC_MESSAGE, text, sizeof (text));
            messageText = text;
            messageExStyle = ::GetWindowLongA (::GetDlgItem (_h, IDC_MESSAGE), GWL_EXSTYLE);
        }
        // Ends the dialog through OnOK for Yes and OnCancel for No and returns true; any other id
        // returns false. The throw branches come first, so a failing Yes never reaches OnOK.
        bool OnDlgControl (unsigned id, unsigned) override
        {
            if (id == IDC_YES && fail == Fail::WinException)
            {
                ::SetLastError (0);
                throw Win::Exception ("Test: control failed", "probe control", ERROR_ACCESS_DENIED);
            }
            if (id == IDC_YES && fail == Fail::Other)
                throw std::logic_error ("not a Win::Exception");
            if (id == IDC_YES)
                OnOK ();
            else if (id == IDC_NO)
                OnCancel ();
            else
                return false;
            return true;
        }
    };

    class DialogRun : public ::testing::Test
    {
    protected:
        // Declared before owner so the controller exists when the window binds to it and is still
        // alive while the window is destroyed.
        Probe::RecordingController ownerCtrl;
        Probe::Window owner { ownerCtrl, "Dialog owner probe" };
        ConfirmController ctrl;

        void TearDown () override
        {
            // Resets the message output so a caption set by one test does not carry into the next,
            // then checks that no exception was left held after the run.
            MessageOutput::Reset ();
            EXPECT_FALSE (Win::IsExceptionHeld ());
        }
    };
}

TEST_F (DialogRun, YesEndsWithOneAndTheDialogShowsItsTexts)
{
    // BoxAnswerer finds the dialog by its title and clicks IDC_YES; RunModal returns 1 through
    // OnOK, and the report shows No as default, the owner probe as owner and no system menu.
    TestKit::BoxAnswerer user ("Vantrel Uninstaller", IDC_YES);
    EXPECT_EQ (1, Dialog::RunModal (owner.Get (), IDD_UNINSTALL, ctrl));
    TestKit::BoxReport const & dlg = user.Result ();
    ASSERT_TRUE (dlg.found);
    EXPECT_EQ (IDC_NO, dlg.defaultId);
    EXPECT_EQ ("No, Wait!", dlg.ButtonText (IDC_NO));
    EXPECT_EQ ("Yes, Remove Vantrel", dlg.ButtonText (IDC_YES));
    EXPECT_EQ (owner.Get (), dlg.owner);
    EXPECT_EQ (0, dlg.style & WS_SYSMENU);   // no close box
    EXPECT_TRUE (ctrl.initialised);
    EXPECT_TRUE (ctrl.pictureShown);
    EXPECT_EQ ("This program will remove Vantrel from your computer.", ctrl.messageText);
    EXPECT_NE (0, ctrl.messageExStyle & WS_EX_CLIENTEDGE);
}

TEST_F (DialogRun, EnterChoosesTheDefaultNo)
{
    // Enter activates the default button, No, so OnCancel ends the dialog with 0.
    TestKit::BoxAnswerer user ("Vantrel Uninstaller", TestKit::KeyEnter);
    EXPECT_EQ (0, Dialog::RunModal (owner.Get (), IDD_UNINSTALL, ctrl));
    EXPECT_TRUE (user.Result ().found);
}

TEST_F (DialogRun, WinExceptionIsShownAsInternalProblemAndEndsWithZero)
{
    MessageOutput::SetCaption ("Other caption");   // the heading does not follow the reporter
    // The Win::Exception thrown from the Yes handler is shown in an "Internal problem" box owned
    // by the still-open dialog, which then ends with 0 and is destroyed.
    ctrl.fail = ConfirmController::Fail::WinException;
    TestKit::BoxAnswerer user ("Vantrel Uninstaller", IDC_YES);
    TestKit::BoxAnswerer reader ("Internal problem", IDOK);
    EXPECT_EQ (0, Dialog::RunModal (owner.Get (), IDD_UNINSTALL, ctrl));
    TestKit::BoxReport const & dlg = user.Result ();
    TestKit::BoxReport const & box = reader.Result ();
    ASSERT_TRUE (dlg.found);
    ASSERT_TRUE (box.found);
    std::string const start = "Application problem: Test: control failed\nSystem tells us: ";
    EXPECT_EQ (start, box.text.substr (0, start.size ()));
    // 14 is the length of "\nprobe control", the object name on its own last line.
    EXPECT_EQ ("\nprobe control", box.text.substr (box.text.size () - 14));
    EXPECT_EQ ("exclamation", box.icon);
    EXPECT_EQ (dlg.window, box.owner);
    EXPECT_FALSE (::IsWindow (dlg.window));
}

TEST_F (DialogRun, OtherExceptionEndsTheDialogAndComesOutOfRunModal)
{
    // A non-Win exception shows no box, destroys the dialog and leaves RunModal as thrown.
    ctrl.fail = ConfirmController::Fail::Other;
    TestKit::BoxAnswerer user ("Vantrel Uninstaller", IDC_YES);
    EXPECT_THROW (Dialog::RunModal (owner.Get (), IDD_UNINSTALL, ctrl), std::logic_error);
    TestKit::BoxReport const & dlg = user.Result ();
    ASSERT_TRUE (dlg.found);
    EXPECT_FALSE (::IsWindow (dlg.window));
    EXPECT_EQ (0, TestKit::CountWindows ("Internal problem"));
}

TEST_F (DialogRun, MissingTemplateGivesMinusOne)
{
    // An id with no template gives -1 before OnInitDialog can run.
    EXPECT_EQ (-1, Dialog::RunModal (owner.Get (), 4242, ctrl));
    EXPECT_FALSE (ctrl.initialised);
}
