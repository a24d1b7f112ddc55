/*
 * Runs the sequence through the callable and reports its outcome in a box: the completion text on
 * true, nothing on false, and the exception's own text or a generic one on failure.
 */
#include "uninstall/RunAndTell.h"

#include "errors/Exception.h"
#include "errors/MessageOutput.h"
#include "uninstall/StepMarks.h"
#include "uninstall/Uninstaller.h"

void RunAndTell (Uninstaller & uninstaller, std::function<bool ()> const & run) noexcept
{
    try
    {
        if (run ())
        {
            MarkStep ("box requested");
            MessageOutput::Display (uninstaller.GetCompletionText ().c_str (), MB_ICONASTERISK);
        }
    }
    catch (Win::Exception e)
    {
        MessageOutput::DisplayException (e);
    }
    catch (...)
    {
        ::SetLastError (0);
        MessageOutput::Display ("Internal error: Unknown exception", MB_ICONHAND);
    }
}
