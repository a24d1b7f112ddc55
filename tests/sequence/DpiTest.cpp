// The uninstaller's windows at 96, 144 and 192 DPI (the prefix's LogPixels):
// the real Uninstall.exe in a staged installation, its dialog 103, the projects
// question and the completion box measured in screen pixels. Nothing may be cut
// off or overlap, and the product picture fills its 64 x 64-unit frame.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/CloneCopies.h"
#include "support/ScratchFolder.h"
#include "support/ScratchKey.h"
#include "support/UninstallerTexts.h"
#include "support/WindowProbe.h"

namespace
{
    // The maker's key is deleted as a whole tree in Clear; the product key below it holds the
    // folder paths the run reads.
    char const MakerKey [] = "Software\\Quorvance";
    char const ProductKey [] = "Software\\Quorvance\\Vantrel";
    char const DesktopKey [] = "Control Panel\\Desktop";
    char const LogPixels [] = "LogPixels";
    char const * const Caption = TestKit::UninstallerCaption;
    // Every wait on a window or a process is limited to one minute, in milliseconds.
    DWORD const Long = 60000;

    // This thread measures other programs' windows in real pixels: without that,
    // the system would scale their coordinates to this program's own DPI.
    // (Looked up by name: the call is younger than the headers' target version.)
    void MeasureInPixels ()
    {
        using SetContext = void * (WINAPI *) (void *);
        // The awareness context is passed as a small negative integer cast to a pointer, the form
        // these contexts take.
        void * const perMonitorAware = reinterpret_cast<void *> (static_cast<INT_PTR> (-3));
        auto set = reinterpret_cast<SetContext> (
            reinterpret_cast<void *> (::GetProcAddress (::GetModuleHandleA ("user32.dll"), "SetThreadDpiAwarenessContext")));
        // Where the call is missing, the thread keeps its default awareness and the measurements
        // may come out scaled.
        if (set != nullptr)
            set (perMonitorAware);
    }

    // A setting of the program's manifest as the system reads it when the program
    // starts (its activation context); empty when not declared.
    std::wstring ManifestSetting (std::string const & exe, wchar_t const * space, wchar_t const * name)
    {
        ACTCTXA ctx = {};
        ctx.cbSize = sizeof (ctx);
        // Resource 1 of the executable is read as its manifest.
        ctx.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
        ctx.lpSource = exe.c_str ();
        ctx.lpResourceName = MAKEINTRESOURCEA (1);
        HANDLE context = ::CreateActCtxA (&ctx);
        // A missing manifest reports a text that no setting can have, so the failure message tells
        // it apart from an undeclared setting.
        if (context == INVALID_HANDLE_VALUE)
            return L"(no manifest)";
        wchar_t value [64] = L"";
        SIZE_T written = 0;
        // The capacity is given in characters, not bytes. A failed query yields an empty string,
        // and the context is released either way.
        if (!::QueryActCtxSettingsW (0, context, space, name, value, sizeof (value) / sizeof (value [0]), &written))
            value [0] = L'\0';
        ::ReleaseActCtx (context);
        return value;
    }

    // Example: left 10, top 20, right 110, bottom 43 gives "(10,20)-(110,43)".
    std::string Show (RECT const & r)
    {
        return "(" + std::to_string (r.left) + "," + std::to_string (r.top) + ")-(" + std::to_string (r.right) +
               "," + std::to_string (r.bottom) + ")";
    }

    struct Child
    {
        int id;
        std::string className;
        LONG style;
        RECT screen;
    };

    // Only direct children are walked, in their Z order, and hidden ones are skipped. Class names
    // longer than 63 characters are cut.
    std::vector<Child> VisibleChildren (HWND parent)
    {
        std::vector<Child> children;
        for (HWND child = ::GetWindow (parent, GW_CHILD); child != nullptr; child = ::GetWindow (child, GW_HWNDNEXT))
        {
            if (!::IsWindowVisible (child))
                continue;
            Child c;
            c.id = ::GetDlgCtrlID (child);
            char name [64] = "";
            ::GetClassNameA (child, name, sizeof (name));
            c.className = name;
            c.style = static_cast<LONG> (::GetWindowLongPtrA (child, GWL_STYLE));
            ::GetWindowRect (child, &c.screen);
            children.push_back (c);
        }
        return children;
    }

    // The client rectangle starts at (0,0) and is shifted by the screen position of the client
    // origin. Example: a 300 x 200 client whose origin is at (500,400) becomes
    // (500,400)-(800,600).
    RECT ClientOnScreen (HWND window)
    {
        RECT client = {};
        ::GetClientRect (window, &client);
        POINT corner = { 0, 0 };
        ::ClientToScreen (window, &corner);
        ::OffsetRect (&client, corner.x, corner.y);
        return client;
    }

    // Shared edges count as inside.
    bool Inside (RECT const & inner, RECT const & outer)
    {
        return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
               inner.bottom <= outer.bottom;
    }

    // The window lies on the screen, each of its controls inside its client area,
    // and no two controls overlap.
    void ExpectLaidOut (HWND window, char const * what)
    {
        RECT desktop = {};
        ::GetWindowRect (::GetDesktopWindow (), &desktop);
        RECT frame = {};
        ::GetWindowRect (window, &frame);
        EXPECT_TRUE (Inside (frame, desktop)) << what << " " << Show (frame) << " on " << Show (desktop);
        RECT const client = ClientOnScreen (window);
        // A window without visible controls fails, since the checks below would otherwise pass on
        // nothing.
        std::vector<Child> children = VisibleChildren (window);
        EXPECT_FALSE (children.empty ()) << what;
        for (size_t i = 0; i < children.size (); ++i)
        {
            Child const & a = children [i];
            EXPECT_TRUE (Inside (a.screen, client))
                << what << ": control " << a.id << " " << Show (a.screen) << " outside " << Show (client);
            EXPECT_LT (a.screen.left, a.screen.right) << what << ": control " << a.id;
            EXPECT_LT (a.screen.top, a.screen.bottom) << what << ": control " << a.id;
            // Each pair is checked once. IntersectRect reports only a non-empty common area, so
            // controls that touch along an edge pass.
            for (size_t j = i + 1; j < children.size (); ++j)
            {
                RECT common = {};
                EXPECT_FALSE (::IntersectRect (&common, &a.screen, &children [j].screen))
                    << what << ": controls " << a.id << " " << Show (a.screen) << " and " << children [j].id << " "
                    << Show (children [j].screen) << " overlap";
            }
        }
    }

    int Width (RECT const & r) { return r.right - r.left; }
    int Height (RECT const & r) { return r.bottom - r.top; }

    // The parameter is the DPI written to LogPixels. The staged program folder and catalog lie
    // below a scratch folder owned by the fixture.
    class HighDpi : public ::testing::TestWithParam<int>
    {
    protected:
        HighDpi ()
            : _root ("high-dpi"),
              _program (_root / "Vantrel"),
              _catalog (_root / "Catalog")
        {}

        void SetUp () override
        {
            // The awareness is set first, so every later measurement on this thread is in real
            // pixels.
            MeasureInPixels ();
            // The old value and its type are kept; an empty result makes TearDown delete the value
            // instead of restoring it.
            _savedDpi = TestKit::ReadValue (HKEY_CURRENT_USER, DesktopKey, LogPixels, &_savedType);
            DWORD dpi = static_cast<DWORD> (GetParam ());
            // Read by each program as it starts.
            TestKit::SetValue (HKEY_CURRENT_USER, DesktopKey, LogPixels, REG_DWORD, &dpi, sizeof (dpi));
            // Leftovers of an earlier run are removed before staging.
            Clear ();
            TestKit::MakeDirs (_program);
            ASSERT_TRUE (::CopyFileA ((TestKit::ProgramFolder () + "\\Uninstall.exe").c_str (),
                                      (_program + "\\Uninstall.exe").c_str (), FALSE));
            TestKit::WriteFile (_program + "\\Vantrel.exe");
            TestKit::SetStringValue (HKEY_CURRENT_USER, ProductKey, "ProgramPath", _program.c_str ());
            TestKit::SetStringValue (HKEY_CURRENT_USER, ProductKey, "CatalogPath", _catalog.c_str ());
            // MakeCatalog builds the catalog at the quoted path and must succeed before the test
            // starts.
            TestKit::ChildProcess maker (TestKit::ProgramFolder () + "\\MakeCatalog.exe",
                                         "\"" + _catalog + "\" 1 0");
            ASSERT_EQ (0u, maker.ExitCode (Long));
        }

        void TearDown () override
        {
            if (_savedDpi.empty ())
            {
                HKEY key = nullptr;
                if (::RegOpenKeyExA (HKEY_CURRENT_USER, DesktopKey, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS)
                {
                    ::RegDeleteValueA (key, LogPixels);
                    ::RegCloseKey (key);
                }
            }
            else
            {
                TestKit::SetValue (HKEY_CURRENT_USER, DesktopKey, LogPixels, _savedType, _savedDpi.data (),
                                   static_cast<DWORD> (_savedDpi.size ()));
            }
            Clear ();
        }

        // The wait for clone copies, up to 30 seconds, comes before the folders are removed.
        void Clear ()
        {
            TestKit::DeleteKeyTree (HKEY_CURRENT_USER, MakerKey);
            TestKit::WaitUntilNoCloneCopies (30000);
            TestKit::RemoveEmptyCloneFolders ();
            TestKit::RemoveTree (_program);
            TestKit::RemoveTree (_catalog);
        }

        TestKit::ScratchFolder _root;
        std::string _program;
        std::string _catalog;
        std::string _savedDpi;
        DWORD _savedType = REG_DWORD;
    };
}

TEST_P (HighDpi, WindowsFitAndThePictureFillsItsFrame)
{
    int const dpi = GetParam ();
    TestKit::ChildProcess app (_program + "\\Uninstall.exe", "");
    // The dialog is found by caption, the standard dialog class and the run's process id.
    HWND dlg = TestKit::WaitForWindow (Caption, Long, "#32770", app.Id ());
    ASSERT_NE (nullptr, dlg);
    ASSERT_NE (nullptr, ::GetDlgItem (dlg, 1001));
    ExpectLaidOut (dlg, "dialog 103");

    // Dialog units follow the font, and the font the DPI: a 14-unit button is
    // about 23 pixels high at 96 DPI.
    RECT yes = {};
    ::GetWindowRect (::GetDlgItem (dlg, 1001), &yes);
    // The lower bound scales with the DPI: 20 pixels at 96, 30 at 144 and 40 at 192.
    EXPECT_GE (Height (yes), 20 * dpi / 96);

    // The frame of the picture is 64 x 64 units; the text beside it 128 x 64.
    RECT text = {};
    ::GetWindowRect (::GetDlgItem (dlg, 1000), &text);
    // The text's 128 x 64 units make half its width and its height both 64 units; taking the
    // smaller guards against rounding. Example: a text of 256 x 130 pixels gives a side of 128.
    int const frameSide = std::min (Width (text) / 2, Height (text));
    bool sawPicture = false;
    for (Child const & c : VisibleChildren (dlg))
    {
        // SS_TYPEMASK isolates the static control's type, so only bitmap statics are checked.
        if ((c.style & SS_TYPEMASK) != SS_BITMAP)
            continue;
        sawPicture = true;
        EXPECT_EQ (Width (c.screen), Height (c.screen));
        // The picture must be square and within 3 pixels of the frame side.
        EXPECT_NEAR (frameSide, Width (c.screen), 3) << "picture " << Show (c.screen) << ", text " << Show (text);
    }
    EXPECT_TRUE (sawPicture);
    TestKit::PressButton (dlg, 1001);
    // Waiting until the dialog is gone keeps the next search from finding it again, since the next
    // window has the same caption and class.
    ASSERT_TRUE (TestKit::WaitGone (dlg, Long));

    HWND question = TestKit::WaitForWindow (Caption, Long, "#32770", app.Id ());
    ASSERT_NE (nullptr, question);
    EXPECT_EQ (TestKit::ProjectsText, TestKit::ReadDialog (question).text);
    ExpectLaidOut (question, "projects question");
    TestKit::PressButton (question, IDYES);
    ASSERT_TRUE (TestKit::WaitGone (question, Long));

    HWND done = TestKit::WaitForWindow (Caption, Long, "#32770", app.Id ());
    ASSERT_NE (nullptr, done);
    EXPECT_EQ (TestKit::CompletionText, TestKit::ReadDialog (done).text);
    ExpectLaidOut (done, "completion box");
    TestKit::PressButton (done, IDOK);
    EXPECT_EQ (0u, app.ExitCode (Long));
}

INSTANTIATE_TEST_SUITE_P (LogPixels, HighDpi, ::testing::Values (96, 144, 192),
                          [] (::testing::TestParamInfo<int> const & info) {
                              // The instance names are Dpi96, Dpi144 and Dpi192.
                              return "Dpi" + std::to_string (info.param);
                          });

// The program draws itself at the monitor's DPI instead of being stretched as a
// bitmap: per monitor (v2) where the system knows it, the system's DPI before.
TEST (Manifest, DeclaresPerMonitorAwarenessWithTheSystemsAsFallback)
{
    std::string const exe = TestKit::ProgramFolder () + "\\Uninstall.exe";
    // The 2016 namespace holds the per-monitor (v2) setting; the 2005 dpiAware setting is the
    // fallback for systems that do not know it.
    EXPECT_EQ (L"PerMonitorV2",
               ManifestSetting (exe, L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness"));
    EXPECT_EQ (L"true", ManifestSetting (exe, L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware"));
}
