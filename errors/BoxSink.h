#pragma once
// Where the reporter's boxes go when nobody is at the screen: a run without
// windows hands each text to a sink instead, and the sink answers the questions.
#include <windows.h>

struct PromptStyle;

class BoxSink
{
public:
    virtual ~BoxSink () = default;
    // A box that only informs: its whole text, as the box would show it, and its MB_ style.
    virtual void Shown (char const * text, UINT style) noexcept = 0;
    // A question: the answer the box would have given (IDYES, IDNO, IDRETRY, IDCANCEL, ...).
    virtual int Asked (char const * text, PromptStyle const & style) noexcept = 0;
};
