#pragma once
// The reporter's boxes in the run's log. Without windows the log takes their
// place and the questions are answered as the command line says: a question
// whether to go on is answered Yes with /force, No without it; Retry/Cancel is
// answered Cancel (nobody can close the program that is in the way). At the
// screen every box is still shown, and the log hears of it and of the answer.
#include "errors/BoxSink.h"

class BoxLog : public BoxSink
{
public:
    BoxLog (bool atScreen, bool force) noexcept : _atScreen (atScreen), _force (force) {}

    bool ReplacesBoxes () const noexcept override { return !_atScreen; }
    void Shown (char const * text, UINT style) noexcept override;
    int Asked (char const * text, PromptStyle const & style) noexcept override;
    void Answered (char const * text, int answer) noexcept override;

    // Pure: the answer without windows.
    static int UnattendedAnswer (PromptStyle const & style, bool force) noexcept;

private:
    bool _atScreen;
    bool _force;
};
