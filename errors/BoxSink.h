#pragma once
// Where the reporter's texts go besides the screen. A run without windows
// hands each box's text to a sink instead of showing it, and the sink answers
// the questions; a run at the screen may hand them to a sink as well (a log),
// and still shows every box.
#include <windows.h>

struct PromptStyle;

class BoxSink
{
public:
    virtual ~BoxSink () = default;
    // False: the boxes are still shown, and the sink only hears of them.
    virtual bool ReplacesBoxes () const noexcept { return true; }
    // Every box that informs: its whole text, as the box shows it, and its MB_ style.
    virtual void Shown (char const * text, UINT style) noexcept = 0;
    // A question, when the sink replaces the boxes: the answer the box would
    // have given (IDYES, IDNO, IDRETRY, IDCANCEL, ...).
    virtual int Asked (char const * text, PromptStyle const & style) noexcept = 0;
    // A question that a box asked, and the user's answer.
    virtual void Answered (char const *, int) noexcept {}
};
