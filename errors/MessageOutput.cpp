/*
 * Shows every message box of the program through process-wide settings: owner, caption,
 * foreground, verbosity and an optional sink. Display and Prompt hand the text to the sink first
 * and show a box only when the sink does not replace boxes. ReportException composes an
 * exception's text through ExceptionText and ExceptionDetails and routes it the same way. The
 * box-showing functions catch their own failures and clear the thread's last error instead of
 * throwing.
 */
#include "errors/MessageOutput.h"

#include "errors/Exception.h"
#include "errors/Msg.h"
#include "errors/SystemMessage.h"

HWND MessageOutput::_owner = nullptr;
char const * MessageOutput::_caption = "Application";
bool MessageOutput::_foreground = false;
bool MessageOutput::_verbose = true;
BoxSink * MessageOutput::_sink = nullptr;

namespace
{
    // Shows the arrow while a box is up and puts the previous cursor back afterwards.
    class ArrowCursor
    {
    public:
        ArrowCursor ()
        {
            HCURSOR arrow = ::LoadCursorA (nullptr, IDC_ARROW);
            // The caller's catch-all takes this throw, so a cursor that cannot load means no box
            // is shown at all.
            if (arrow == nullptr)
                throw Win::Exception ("Internal error: Cannot load cursor.");
            _previous = ::SetCursor (arrow);
        }
        ~ArrowCursor () { ::SetCursor (_previous); }
        ArrowCursor (ArrowCursor const &) = delete;
        ArrowCursor & operator= (ArrowCursor const &) = delete;

    private:
        HCURSOR _previous = nullptr;
    };
}

void MessageOutput::Reset () noexcept
{
    _owner = nullptr;
    _caption = "Application";
    _foreground = false;
    _verbose = true;
    _sink = nullptr;
}

void MessageOutput::Display (char const * text, UINT style, HWND owner) noexcept
{
    // In quiet mode only a style of exactly MB_ICONHAND passes. MB_ICONHAND | MB_TASKMODAL is
    // dropped, and the sink does not hear of it either.
    if (!_verbose && style != MB_ICONHAND)
        return;
    if (_sink != nullptr)
    {
        _sink->Shown (text, style);
        if (_sink->ReplacesBoxes ())
            return;
    }
    try
    {
        ArrowCursor cursor;
        UINT type = style;
        // The box is task-modal whenever no global owner is set, even when this call passes its
        // own owner.
        if (_owner == nullptr)
            type |= MB_TASKMODAL;
        if (_foreground)
            type |= MB_SETFOREGROUND;
        ::MessageBoxA (owner != nullptr ? owner : _owner, text, _caption, type);
    }
    catch (...)
    {
        ::SetLastError (0);
    }
}

void MessageOutput::DisplayException (Win::Exception const & e) noexcept
{
    UINT style = MB_ICONHAND;
    if (_owner == nullptr)
        style |= MB_TASKMODAL;
    if (_foreground)
        style |= MB_SETFOREGROUND;
    // The caption becomes the heading, so with the default caption the text starts "Application
    // problem: ", under the title "Exception".
    ReportException (e, _owner, _caption, "Exception", style);
}

UINT DefaultButtonBits (UINT buttons, int defaultAnswer) noexcept
{
    // The default answer picks a button position. An answer that matches neither earlier button
    // falls on the last one, so MB_YESNOCANCEL with IDCANCEL gives MB_DEFBUTTON3. Unlisted sets
    // such as MB_OKCANCEL get 0, the first button.
    switch (buttons)
    {
    case MB_ABORTRETRYIGNORE:
        return defaultAnswer == IDABORT ? 0 : defaultAnswer == IDRETRY ? MB_DEFBUTTON2 : MB_DEFBUTTON3;
    case MB_YESNOCANCEL:
        return defaultAnswer == IDYES ? 0 : defaultAnswer == IDNO ? MB_DEFBUTTON2 : MB_DEFBUTTON3;
    case MB_YESNO:
        return defaultAnswer == IDYES ? 0 : MB_DEFBUTTON2;
    case MB_RETRYCANCEL:
        return defaultAnswer == IDRETRY ? 0 : MB_DEFBUTTON2;
    default:
        return 0;
    }
}

int MessageOutput::Prompt (char const * text, PromptStyle const & style, HWND owner) noexcept
{
    // Questions ignore the verbosity setting, and unlike Display, Prompt adds no MB_TASKMODAL.
    if (_sink != nullptr && _sink->ReplacesBoxes ())
        return _sink->Asked (text, style);
    try
    {
        ArrowCursor cursor;
        UINT type = style.buttons | style.icon | DefaultButtonBits (style.buttons, style.defaultAnswer);
        if (_foreground)
            type |= MB_SETFOREGROUND;
        int answer = ::MessageBoxA (owner != nullptr ? owner : _owner, text, _caption, type);
        switch (answer)
        {
        case IDABORT: case IDRETRY: case IDIGNORE: case IDYES: case IDNO:
            break;
        default:
            // IDOK, and 0 from a failed MessageBoxA, both read as Cancel.
            answer = IDCANCEL;
        }
        if (_sink != nullptr)
            _sink->Answered (text, answer);
        return answer;
    }
    catch (...)
    {
        ::SetLastError (0);
        return IDCANCEL;
    }
}

std::string ExceptionText (Win::Exception const & e, char const * heading)
{
    return std::string (heading) + " problem: " + ExceptionDetails (e);
}

std::string ExceptionDetails (Win::Exception const & e)
{
    Msg text;
    // A null message adds nothing, since Msg skips null text.
    text << e.GetText ();
    if (e.GetError () != 0)
    {
        // A code the system has no text for still gets its line, standing alone.
        SystemMessage sys (e.GetError ());
        text << "\nSystem tells us: ";
        if (sys.Text () != nullptr)
            text << sys.Text ();
    }
    if (e.GetObjectName () [0] != '\0')
        text << "\n" << e.GetObjectName ();
    return text.c_str ();
}

void ReportException (Win::Exception const & e, HWND owner, char const * heading,
                      char const * title, UINT style) noexcept
{
    // A quiet exception reaches neither the sink nor a box. Verbosity is not checked here, so
    // every other exception is reported.
    if (e.IsQuiet ())
        return;
    try
    {
        std::string const text = ExceptionText (e, heading);
        BoxSink * sink = MessageOutput::GetSink ();
        if (sink != nullptr)
            sink->Shown (text.c_str (), style);
        if (sink == nullptr || !sink->ReplacesBoxes ())
            ::MessageBoxA (owner, text.c_str (), title, style);
    }
    catch (...)
    {
        ::SetLastError (0);
    }
}
