#pragma once
// The process-wide reporter: every box the user sees goes through here.
// Reporting never throws.
#include <windows.h>

#include <string>

#include "errors/BoxSink.h"

namespace Win { class Exception; }

// The look of a question: an MB_ button set, the default answer (IDYES, ...) and an MB_ICON value.
struct PromptStyle
{
    UINT buttons;
    int defaultAnswer;
    UINT icon;
};

class MessageOutput
{
public:
    static void Display (char const * text, UINT style, HWND owner = nullptr) noexcept;
    static void DisplayException (Win::Exception const & e) noexcept;
    // Returns IDABORT, IDRETRY, IDIGNORE, IDYES or IDNO; anything else becomes IDCANCEL.
    static int Prompt (char const * text, PromptStyle const & style, HWND owner = nullptr) noexcept;

    static void SetOwner (HWND owner) noexcept { _owner = owner; }
    static void SetCaption (char const * caption) noexcept { _caption = caption; }
    static void SetForeground (bool foreground) noexcept { _foreground = foreground; }
    static void SetVerbose (bool verbose) noexcept { _verbose = verbose; }
    // While a sink is set, no box is shown: every text goes to it, and it answers.
    static void SetSink (BoxSink * sink) noexcept { _sink = sink; }

    static HWND GetOwner () noexcept { return _owner; }
    static char const * GetCaption () noexcept { return _caption; }
    static bool IsForeground () noexcept { return _foreground; }
    static bool IsVerbose () noexcept { return _verbose; }
    static BoxSink * GetSink () noexcept { return _sink; }

    // Back to the start-up settings: no owner, "Application", no foreground, verbose, no sink.
    static void Reset () noexcept;

private:
    static HWND _owner;
    static char const * _caption;
    static bool _foreground;
    static bool _verbose;
    static BoxSink * _sink;
};

// "<heading> problem: <message>[\nSystem tells us: <text>][\n<object>]". May throw std::bad_alloc.
std::string ExceptionText (Win::Exception const & e, char const * heading);
// An exception's own lines, as every box shows them: "<message>[\nSystem tells
// us: <text>][\n<object>]". May throw std::bad_alloc.
std::string ExceptionDetails (Win::Exception const & e);

// Composes that text and shows it (or hands it to the reporter's sink); nothing for a quiet exception.
void ReportException (Win::Exception const & e, HWND owner, char const * heading,
                      char const * title, UINT style) noexcept;

// The default-button bits (MB_DEFBUTTONn) for a button set and its default answer.
UINT DefaultButtonBits (UINT buttons, int defaultAnswer) noexcept;
