/*
 * Turns the reporter's boxes into lines of the run's log and, when no window may be shown, into
 * fixed answers. Asked works out its answer before it writes to the log, so a failing log never
 * changes what is returned. Every method catches what logging throws, since each is noexcept.
 */
#include "app/BoxLog.h"

#include "errors/MessageOutput.h"
#include "uninstall/RunLog.h"

namespace
{
    // Any code outside these five, such as IDABORT, is logged as "another answer".
    char const * AnswerName (int answer)
    {
        switch (answer)
        {
        case IDYES: return "Yes";
        case IDNO: return "No";
        case IDRETRY: return "Retry";
        case IDCANCEL: return "Cancel";
        case IDOK: return "OK";
        default: return "another answer";
        }
    }
}

// Example: MB_YESNO without force gives IDNO, and MB_OKCANCEL gives IDCANCEL whatever force is.
// Any other button set, such as MB_OK, takes style.defaultAnswer.
int BoxLog::UnattendedAnswer (PromptStyle const & style, bool force) noexcept
{
    switch (style.buttons)
    {
    case MB_YESNO:
    case MB_YESNOCANCEL:
        return force ? IDYES : IDNO;
    case MB_RETRYCANCEL:
    case MB_OKCANCEL:
        return IDCANCEL;
    default:
        return style.defaultAnswer;
    }
}

void BoxLog::Shown (char const * text, UINT style) noexcept
{
    try
    {
        // Only the icon bits are compared, so a hand icon with any buttons is logged as an error.
        char const * kind = (style & MB_ICONMASK) == MB_ICONHAND ? "error: " : "message: ";
        RunLog::Line (kind + RunLog::OneLine (text));
    }
    catch (...)
    {
    }
}

int BoxLog::Asked (char const * text, PromptStyle const & style) noexcept
{
    int const answer = UnattendedAnswer (style, _force);
    try
    {
        RunLog::Line ("question: " + RunLog::OneLine (text));
        // Only MB_YESNO names /force as the reason. Every other set, MB_YESNOCANCEL included, is
        // logged as answered with nobody at the screen.
        RunLog::Line (std::string ("answered ") + AnswerName (answer) +
                      (style.buttons == MB_YESNO ? (_force ? " (/force)" : " (no /force)") : " (nobody at the screen)"));
    }
    catch (...)
    {
    }
    return answer;
}

void BoxLog::Answered (char const * text, int answer) noexcept
{
    try
    {
        RunLog::Line ("question: " + RunLog::OneLine (text));
        RunLog::Line (std::string ("answered ") + AnswerName (answer) + " (by the user)");
    }
    catch (...)
    {
    }
}
