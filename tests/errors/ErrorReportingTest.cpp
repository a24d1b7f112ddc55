/*
 * Tests the error-reporting layer: Win::Exception capturing the thread's last error, Msg building
 * text, and MessageOutput either showing message boxes or handing their texts to a BoxSink. Most
 * tests raise real boxes and close them from a helper thread (TestKit::BoxAnswerer, or Observe
 * below), then check the text, icon, owner, default button, modality and foreground. MessageOutput
 * keeps caption, sink, owner, verbose and foreground settings across calls, so the fixture resets
 * them around every test. The foreground tests start this same executable as a child that holds
 * the foreground, and wait for its named ready signal.
 */
#include <windows.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "errors/Exception.h"
#include "errors/MessageOutput.h"
#include "errors/Msg.h"
#include "support/ChildProcess.h"
#include "support/WindowProbe.h"

namespace
{
    class ErrorReporting : public ::testing::Test
    {
    protected:
        // Reset runs on both sides because tests set a caption, owner, sink or flags. Tests such
        // as ExceptionBoxBeforeTheMainWindowExists expect the default "Application" heading and no
        // owner.
        void SetUp () override { MessageOutput::Reset (); }
        void TearDown () override { MessageOutput::Reset (); }
    };

    // Returns the system's own text for an error code, so the expected "System tells us:" line
    // matches exactly. With FORMAT_MESSAGE_ALLOCATE_BUFFER the call stores a pointer to a
    // LocalAlloc'd buffer in buf, hence the cast of &buf and the LocalFree. For a code with no
    // text, buf stays null and the result is empty.
    std::string SystemText (DWORD code)
    {
        char * buf = nullptr;
        ::FormatMessageA (FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code,
                          MAKELANGID (LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<char *> (&buf), 0, nullptr);
        std::string text = buf != nullptr ? buf : "";
        if (buf != nullptr)
            ::LocalFree (buf);
        return text;
    }
}

// Without a code argument the exception takes GetLastError and then sets it to 0. With an explicit
// code it stores that code and still clears the last error.
TEST_F (ErrorReporting, ExceptionTakesAndClearsTheLastError)
{
    ::SetLastError (ERROR_ACCESS_DENIED);
    Win::Exception e ("Internal error: Window Creation Failed.", "Vantrel Uninstaller");
    EXPECT_EQ (ERROR_ACCESS_DENIED, e.GetError ());
    EXPECT_EQ (0u, ::GetLastError ());
    EXPECT_STREQ ("Vantrel Uninstaller", e.GetObjectName ());

    ::SetLastError (0xdeadbeef);
    Win::Exception given ("x", nullptr, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ (static_cast<DWORD> (ERROR_FILE_NOT_FOUND), given.GetError ());
    EXPECT_EQ (0u, ::GetLastError ());
}

// A default-constructed exception is quiet: its code is 0 and the thread's last error keeps
// whatever value it had.
TEST_F (ErrorReporting, QuietExceptionLeavesTheLastErrorAlone)
{
    ::SetLastError (0xdeadbeef);
    Win::Exception quiet;
    EXPECT_TRUE (quiet.IsQuiet ());
    EXPECT_EQ (0u, quiet.GetError ());
    EXPECT_EQ (0xdeadbeefu, ::GetLastError ());
}

// The object name is cut rather than rejected: 300 characters in, 260 kept.
TEST_F (ErrorReporting, ObjectNameIsCutAt260Characters)
{
    std::string name (300, 'n');
    Win::Exception e ("x", name.c_str (), 5);
    EXPECT_EQ (260u, std::strlen (e.GetObjectName ()));
}

// The first c_str fixes the text, and later appends do not change what it returns.
TEST_F (ErrorReporting, MsgFreezesAtFirstCStr)
{
    Msg msg;
    msg << "abc " << 42;
    EXPECT_STREQ ("abc 42", msg.c_str ());
    msg << " more";
    EXPECT_STREQ ("abc 42", msg.c_str ());
}

TEST_F (ErrorReporting, MsgFormatsNumbersAndTexts)
{
    // Each case fills a fresh Msg through a captureless lambda, so one case's text cannot carry
    // into the next. The last case shows that a null char pointer appends nothing: "a", '\\',
    // null, "b" gives a\b.
    struct Case
    {
        char const * expected;
        void (*build) (Msg &);
    } const cases [] = {
        {"-2147483648 4294967295 0", [] (Msg & m) { m << INT_MIN << ' ' << 4294967295u << ' ' << 0L; }},
        {"-9223372036854775808", [] (Msg & m) { m << LLONG_MIN; }},
        {"18446744073709551615", [] (Msg & m) { m << ULLONG_MAX; }},
        {"0x0000002A 0xFFFFFFFF 0x123456789", [] (Msg & m) {
             // Hex pads with zeros up to the width and prints uppercase digits. A wider value is
             // not cut: 0x123456789 has nine digits, so width 8 shows all nine.
             m << "0x" << Msg::Hex {42, 8} << " 0x" << Msg::Hex {0xFFFFFFFFu, 8} << " 0x" << Msg::Hex {0x123456789ull, 8};
         }},
        {"a\\b", [] (Msg & m) { m << std::string ("a") << '\\' << static_cast<char const *> (nullptr) << "b"; }},
    };
    for (Case const & c : cases)
    {
        Msg m;
        c.build (m);
        EXPECT_STREQ (c.expected, m.c_str ());
    }
}

// With no caption set, the heading word is "Application". The text is heading + " problem: " +
// message, then "System tells us: " + system text, then the object name, each on its own line. The
// box has the hand icon and no owner.
TEST_F (ErrorReporting, ExceptionBoxBeforeTheMainWindowExists)
{
    // The answerer is set up before the call because the box stays up until something presses a
    // button.
    TestKit::BoxAnswerer answer ("Exception", IDOK);
    ::SetLastError (ERROR_NOT_ENOUGH_MEMORY);
    MessageOutput::DisplayException (Win::Exception ("Internal error: Window Creation Failed.", "Vantrel Uninstaller"));
    TestKit::BoxReport const & box = answer.Result ();
    ASSERT_TRUE (box.found);
    EXPECT_EQ ("Application problem: Internal error: Window Creation Failed.\nSystem tells us: "
                   + SystemText (ERROR_NOT_ENOUGH_MEMORY) + "\nVantrel Uninstaller",
               box.text);
    EXPECT_EQ ("hand", box.icon);
    EXPECT_EQ (nullptr, box.owner);
}

// With last error 0 and no object name, both extra lines are left out, and the caption set just
// before becomes the heading word.
TEST_F (ErrorReporting, ExceptionWithoutCodeOrObjectIsHeadingAndMessageOnly)
{
    MessageOutput::SetCaption ("Vantrel Uninstaller");
    TestKit::BoxAnswerer answer ("Exception", IDOK);
    ::SetLastError (0);
    MessageOutput::DisplayException (Win::Exception ("Internal error: Cannot locate system folder Programs"));
    TestKit::BoxReport const & box = answer.Result ();
    ASSERT_TRUE (box.found);
    EXPECT_EQ ("Vantrel Uninstaller problem: Internal error: Cannot locate system folder Programs", box.text);
}

// A quiet exception shows no box, whether it goes through DisplayException or ReportException.
// StaysAbsent checks that no window with those captions appears for 500 ms and 100 ms.
TEST_F (ErrorReporting, QuietExceptionShowsNothing)
{
    MessageOutput::DisplayException (Win::Exception ());
    ReportException (Win::Exception (), nullptr, "Application", "Internal problem", MB_ICONEXCLAMATION);
    EXPECT_TRUE (TestKit::StaysAbsent ("Exception", 500));
    EXPECT_TRUE (TestKit::StaysAbsent ("Internal problem", 100));
}

// A sink that does not override ReplacesBoxes takes the place of every box. Two Display-style
// calls and one quiet exception reach Shown only twice, so the quiet exception is dropped before
// the sink too. Prompt returns the sink's answer, here the style's default IDNO.
TEST_F (ErrorReporting, ASinkTakesEveryTextAndAnswersTheQuestionsWithoutABox)
{
    struct Recorder : BoxSink
    {
        std::vector<std::pair<std::string, UINT>> shown;
        std::vector<std::string> asked;
        void Shown (char const * text, UINT style) noexcept override { shown.emplace_back (text, style); }
        int Asked (char const * text, PromptStyle const & style) noexcept override
        {
            asked.push_back (text);
            return style.defaultAnswer;
        }
    } sink;
    MessageOutput::SetCaption ("Vantrel Uninstaller");
    MessageOutput::SetSink (&sink);
    MessageOutput::Display ("Deinstallation completed.", MB_ICONASTERISK);
    ::SetLastError (ERROR_ACCESS_DENIED);
    MessageOutput::DisplayException (Win::Exception ("File error: Cannot delete file", "C:\\x"));
    MessageOutput::DisplayException (Win::Exception ());
    // The fields are, in order, buttons, default answer and icon; Recorder::Asked returns the
    // second one.
    PromptStyle const question = { MB_YESNO, IDNO, MB_ICONQUESTION };
    EXPECT_EQ (IDNO, MessageOutput::Prompt ("Go on?", question));
    EXPECT_TRUE (TestKit::StaysAbsent ("Vantrel Uninstaller", 300));
    EXPECT_TRUE (TestKit::StaysAbsent ("Exception", 100));

    ASSERT_EQ (2u, sink.shown.size ());
    EXPECT_EQ ("Deinstallation completed.", sink.shown [0].first);
    EXPECT_EQ (static_cast<UINT> (MB_ICONASTERISK), sink.shown [0].second);
    EXPECT_EQ ("Vantrel Uninstaller problem: File error: Cannot delete file\nSystem tells us: "
                   + SystemText (ERROR_ACCESS_DENIED) + "\nC:\\x",
               sink.shown [1].first);
    ASSERT_EQ (1u, sink.asked.size ());
    EXPECT_EQ ("Go on?", sink.asked [0]);

    // Reset takes the sink away: boxes again.
    MessageOutput::Reset ();
    // Reset removes the sink, so later calls show real boxes again.
    EXPECT_EQ (nullptr, MessageOutput::GetSink ());
}

// With ReplacesBoxes false the boxes still appear and the user's button decides. Shown hears only
// Display, not the question, and Asked's IDYES is ignored. Answered receives the button actually
// pressed, IDNO.
TEST_F (ErrorReporting, ASinkBesideTheScreenHearsOfEveryBoxThatIsStillShown)
{
    struct Listener : BoxSink
    {
        std::vector<std::string> shown;
        std::vector<std::pair<std::string, int>> answered;
        bool ReplacesBoxes () const noexcept override { return false; }
        void Shown (char const * text, UINT) noexcept override { shown.push_back (text); }
        int Asked (char const *, PromptStyle const &) noexcept override { return IDYES; }
        void Answered (char const * text, int answer) noexcept override { answered.emplace_back (text, answer); }
    } sink;
    MessageOutput::SetCaption ("Vantrel Uninstaller");
    MessageOutput::SetSink (&sink);
    {
        // The long timeout gives the box up to 20 s to appear on a slow desktop.
        TestKit::BoxAnswerer box ("Vantrel Uninstaller", IDOK, 20000);
        MessageOutput::Display ("Deinstallation completed.", MB_ICONASTERISK);
        EXPECT_EQ ("Deinstallation completed.", box.Result ().text);
    }
    {
        // The user's answer, not the sink's.
        TestKit::BoxAnswerer box ("Vantrel Uninstaller", IDNO, 20000);
        PromptStyle const question = { MB_YESNO, IDYES, MB_ICONQUESTION };
        EXPECT_EQ (IDNO, MessageOutput::Prompt ("Go on?", question));
        EXPECT_TRUE (box.Result ().found);
    }
    EXPECT_EQ (std::vector<std::string> { "Deinstallation completed." }, sink.shown);
    ASSERT_EQ (1u, sink.answered.size ());
    EXPECT_EQ ("Go on?", sink.answered [0].first);
    EXPECT_EQ (IDNO, sink.answered [0].second);
    MessageOutput::Reset ();
}

// With verbose off, an asterisk (information) box is suppressed, but a hand (error) box is still
// shown. Cases expected to stay hidden wait only 1000 ms, so the test does not spend the full
// timeout on them.
TEST_F (ErrorReporting, DisplayHonoursVerboseForAllButErrors)
{
    struct Case { bool verbose; UINT style; bool shown; char const * icon; };
    Case const cases [] = {
        { true, MB_ICONASTERISK, true, "asterisk" },
        { false, MB_ICONASTERISK, false, nullptr },
        { false, MB_ICONHAND, true, "hand" },
    };
    for (Case const & c : cases)
    {
        SCOPED_TRACE (c.style);
        MessageOutput::SetVerbose (c.verbose);
        TestKit::BoxAnswerer answer ("Application", IDOK, c.shown ? 20000 : 1000);
        MessageOutput::Display ("Deinstallation completed.", c.style);
        TestKit::BoxReport const & box = answer.Result ();
        EXPECT_EQ (c.shown, box.found);
        if (c.shown)
        {
            EXPECT_EQ ("Deinstallation completed.", box.text);
            EXPECT_EQ (c.icon, box.icon);
        }
    }
}

// Once an owner is set, both Display and DisplayException boxes are owned by it, and the caption
// becomes the exception heading.
TEST_F (ErrorReporting, BoxesBelongToTheOwnerOnceItIsSet)
{
    HWND owner = ::CreateWindowExA (0, "STATIC", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE (nullptr, owner);
    MessageOutput::SetOwner (owner);
    MessageOutput::SetCaption ("Vantrel Uninstaller");
    MessageOutput::SetForeground (true);
    {
        TestKit::BoxAnswerer answer ("Vantrel Uninstaller", IDOK);
        MessageOutput::Display ("text", MB_ICONASTERISK);
        EXPECT_EQ (owner, answer.Result ().owner);
    }
    {
        TestKit::BoxAnswerer answer ("Exception", IDOK);
        MessageOutput::DisplayException (Win::Exception ("Database error: Switch file corrupt", nullptr, 5));
        EXPECT_EQ (owner, answer.Result ().owner);
        // Position 0 checks only the prefix, because the system text for code 5 follows and
        // depends on the system.
        EXPECT_EQ (0u, answer.Result ().text.find ("Vantrel Uninstaller problem: Database error: Switch file corrupt\nSystem tells us: "));
    }
    ::DestroyWindow (owner);
}

// Enter presses the default button, which the style's default answer IDNO selects. So Enter
// answers IDNO, just like pressing No.
TEST_F (ErrorReporting, PromptAnswersWithTheButtonPressed)
{
    PromptStyle const question = { MB_YESNO, IDNO, MB_ICONQUESTION };
    struct Case { int press; int answer; };
    Case const cases [] = { { IDYES, IDYES }, { IDNO, IDNO }, { TestKit::KeyEnter, IDNO } };
    for (Case const & c : cases)
    {
        SCOPED_TRACE (c.press);
        TestKit::BoxAnswerer answer ("Application", c.press);
        EXPECT_EQ (c.answer, MessageOutput::Prompt ("Do you want to continue?", question));
        TestKit::BoxReport const & box = answer.Result ();
        EXPECT_EQ ("Do you want to continue?", box.text);
        EXPECT_EQ ("question", box.icon);
        EXPECT_EQ (IDNO, box.defaultId);
        EXPECT_TRUE (box.HasButton (IDYES));
    }
}

// Passing a destroyed window as the owner makes the box fail, and Prompt then reports IDCANCEL
// rather than some other answer.
TEST_F (ErrorReporting, PromptThatCannotShowAnswersCancel)
{
    // A window handle that no longer exists makes the box fail.
    HWND gone = ::CreateWindowExA (0, "STATIC", "gone", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ::DestroyWindow (gone);
    PromptStyle const question = { MB_YESNO, IDNO, MB_ICONQUESTION };
    EXPECT_EQ (IDCANCEL, MessageOutput::Prompt ("?", question, gone));
}

namespace
{
    // What a box did to the desktop while it was up, seen from another thread:
    // whether a window of the calling thread stayed enabled (it does not under
    // a task-modal box) and whether the box took the foreground.
    struct BoxEffect
    {
        bool found = false;
        bool probeEnabled = false;
        bool foreground = false;
    };

    // The watcher thread starts before show() because show blocks until the box is closed. The
    // thread waits up to 20 s for the caption, lets the box settle, records its effects, then
    // presses OK or, for Yes/No questions, No. effect is captured by reference, and the join
    // before return keeps it alive while the thread writes.
    BoxEffect Observe (char const * caption, HWND probe, std::function<void ()> const & show)
    {
        BoxEffect effect;
        std::thread watch ([&] {
            HWND box = TestKit::WaitForWindow (caption, 20000);
            if (box == nullptr)
                return;
            ::Sleep (300);     // the box's own start-up is over
            effect.found = true;
            effect.probeEnabled = ::IsWindowEnabled (probe) != FALSE;
            effect.foreground = ::GetForegroundWindow () == box;
            TestKit::PressButton (box, ::GetDlgItem (box, IDOK) != nullptr ? IDOK : IDNO);
        });
        show ();
        watch.join ();
        return effect;
    }

    // With no parent, the window is a top-level window of the calling thread, which is what a
    // task-modal box disables.
    HWND MakeWindow (char const * title, DWORD style)
    {
        return ::CreateWindowExA (0, "STATIC", title, style, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    }

    // Both the child that raises this signal and the parent that waits for it use this name.
    char const ForegroundHeld [] = "VantrelErrorsTest.ForegroundHeld";

    // Another process in the foreground, as when the user works elsewhere.
    int HoldForeground (int, char **)
    {
        // The child shows its own window, takes the foreground and raises the signal, then pumps
        // messages for 30 s so the window stays responsive.
        HWND window = MakeWindow ("Foreground holder", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        ::SetForegroundWindow (window);
        TestKit::ReadySignal::Raise (ForegroundHeld);
        DWORD end = ::GetTickCount () + 30000;
        MSG msg;
        // The signed difference survives tick-count wraparound. For example, end = 0x10 after a
        // wrap and now = 0xFFFFFFF0 gives 0x20, which is positive, so the loop goes on.
        while (static_cast<LONG> (end - ::GetTickCount ()) > 0)
        {
            while (::PeekMessageA (&msg, nullptr, 0, 0, PM_REMOVE))
                ::DispatchMessageA (&msg);
            ::Sleep (10);
        }
        return 0;
    }
    // The registration lets ChildProcess::Self ("hold-foreground") run HoldForeground in a child
    // copy of this executable.
    TestKit::ChildRegistration holdForeground ("hold-foreground", HoldForeground);
}

// MB_TASKMODAL with no owner window disables every top-level window of the
// calling thread while the box is up: boxes are task-modal exactly while the
// reporter has no owner, and a question never is.
TEST_F (ErrorReporting, TaskModalOnlyWithoutTheReportersOwner)
{
    // The probe is a visible top-level window of this thread whose enabled state shows whether the
    // box was task-modal. The owner is a hidden popup used only as the reporter's owner.
    HWND probe = MakeWindow ("probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND owner = MakeWindow ("owner", WS_POPUP);
    ASSERT_NE (nullptr, probe);
    PromptStyle const question = { MB_YESNO, IDNO, MB_ICONQUESTION };
    struct Case
    {
        char const * what;
        bool reporterOwner;
        char const * caption;
        std::function<void ()> show;
        bool taskModal;
    } const cases [] =
    {
        { "Display", false, "Application", [] { MessageOutput::Display ("text", MB_ICONASTERISK); }, true },
        { "DisplayException", false, "Exception",
          [] { MessageOutput::DisplayException (Win::Exception ("Internal error: x", nullptr, 5)); }, true },
        { "Prompt", false, "Application", [&question] { MessageOutput::Prompt ("?", question); }, false },
        { "Display, reporter owned", true, "Application", [] { MessageOutput::Display ("text", MB_ICONASTERISK); }, false },
        { "DisplayException, reporter owned", true, "Exception",
          [] { MessageOutput::DisplayException (Win::Exception ("Internal error: x", nullptr, 5)); }, false },
        { "Prompt, reporter owned", true, "Application", [&question] { MessageOutput::Prompt ("?", question); }, false },
    };
    for (Case const & c : cases)
    {
        SCOPED_TRACE (c.what);
        MessageOutput::SetOwner (c.reporterOwner ? owner : nullptr);
        BoxEffect effect = Observe (c.caption, probe, c.show);
        ASSERT_TRUE (effect.found);
        // A case counts as task-modal exactly when the probe was disabled while its box was up.
        EXPECT_EQ (c.taskModal, !effect.probeEnabled);
        // After the box closes, the probe must be enabled again before the next case runs.
        EXPECT_TRUE (::IsWindowEnabled (probe));
    }
    MessageOutput::SetOwner (nullptr);
    ::DestroyWindow (owner);
    ::DestroyWindow (probe);
}

// With another program in the foreground, a box comes to the front only when
// the reporter asks for it (boxes that are not task-modal, so that the
// modality plays no part).
TEST_F (ErrorReporting, ForegroundOnlyWhenAsked)
{
    // The cases use only boxes that are not task-modal: Prompt without an owner, and Display with
    // one.
    HWND probe = MakeWindow ("probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND owner = MakeWindow ("owner", WS_POPUP);
    PromptStyle const question = { MB_YESNO, IDNO, MB_ICONQUESTION };
    struct Case
    {
        char const * what;
        bool foreground;
        bool reporterOwner;
        std::function<void ()> show;
    } const cases [] =
    {
        { "Prompt", false, false, [&question] { MessageOutput::Prompt ("?", question); } },
        { "Prompt", true, false, [&question] { MessageOutput::Prompt ("?", question); } },
        { "Display", false, true, [] { MessageOutput::Display ("text", MB_ICONASTERISK); } },
        { "Display", true, true, [] { MessageOutput::Display ("text", MB_ICONASTERISK); } },
    };
    for (Case const & c : cases)
    {
        SCOPED_TRACE (std::string (c.what) + (c.foreground ? " asking for the foreground" : " not asking"));
        // A new holder process is started for every case and ended at the end of the loop body, so
        // each box meets a fresh foreground window. The extra 300 ms lets that window settle in
        // front.
        TestKit::ReadySignal held (ForegroundHeld);
        TestKit::ChildProcess holder = TestKit::ChildProcess::Self ("hold-foreground");
        ASSERT_TRUE (held.Wait (30000));
        ::Sleep (300);
        MessageOutput::SetOwner (c.reporterOwner ? owner : nullptr);
        MessageOutput::SetForeground (c.foreground);
        BoxEffect effect = Observe ("Application", probe, c.show);
        ASSERT_TRUE (effect.found);
        EXPECT_EQ (c.foreground, effect.foreground);
        holder.Terminate ();
    }
    MessageOutput::SetOwner (nullptr);
    ::DestroyWindow (owner);
    ::DestroyWindow (probe);
}

// The default answer is turned into its position among the buttons: first gives 0, second 0x100
// (MB_DEFBUTTON2), third 0x200 (MB_DEFBUTTON3). In this table MB_OK and MB_OKCANCEL yield 0 for
// the answers given, including IDCANCEL.
TEST (DefaultButton, BitsFollowTheButtonSetAndTheDefaultAnswer)
{
    struct Case { UINT buttons; int answer; UINT bits; };
    Case const cases [] = {
        { MB_ABORTRETRYIGNORE, IDABORT, 0 }, { MB_ABORTRETRYIGNORE, IDRETRY, 0x100 }, { MB_ABORTRETRYIGNORE, IDIGNORE, 0x200 },
        { MB_YESNOCANCEL, IDYES, 0 }, { MB_YESNOCANCEL, IDNO, 0x100 }, { MB_YESNOCANCEL, IDCANCEL, 0x200 },
        { MB_YESNO, IDYES, 0 }, { MB_YESNO, IDNO, 0x100 },
        { MB_RETRYCANCEL, IDRETRY, 0 }, { MB_RETRYCANCEL, IDCANCEL, 0x100 },
        { MB_OK, IDOK, 0 }, { MB_OKCANCEL, IDCANCEL, 0 },
    };
    for (Case const & c : cases)
        EXPECT_EQ (c.bits, DefaultButtonBits (c.buttons, c.answer)) << c.buttons << "/" << c.answer;
}
