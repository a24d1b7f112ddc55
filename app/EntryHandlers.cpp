#include "app/EntryHandlers.h"

#include <windows.h>

#include "errors/Exception.h"
#include "errors/MessageOutput.h"

namespace
{
    // The new-handler finds the program's out-of-memory routine here.
    void (*g_outOfMemory) () = nullptr;

    void NewHandler ()
    {
        if (g_outOfMemory != nullptr)
            g_outOfMemory ();
        throw std::bad_alloc ();
    }

    // An exception no clause can take (one leaving a noexcept function, or thrown
    // during unwinding) ends up here.
    [[noreturn]] void UnexpectedException ()
    {
        MessageOutput::Display ("Unexpected system exception occurred during program execution.\n"
                                "The program will now exit.", MB_ICONASTERISK);
        // The run time's abort code; no further box, no clean-up of a broken state.
        ::TerminateProcess (::GetCurrentProcess (), 3);
        ::ExitProcess (3);
    }
}

void OutOfMemory ()
{
    throw Win::Exception ("Internal error: Out of memory");
}

ProcessHandlers::ProcessHandlers () noexcept
{
    g_outOfMemory = &OutOfMemory;
    _previousNewHandler = std::set_new_handler (&NewHandler);
    _previousTerminate = std::set_terminate (&UnexpectedException);
}

ProcessHandlers::~ProcessHandlers ()
{
    std::set_terminate (_previousTerminate);
    std::set_new_handler (_previousNewHandler);
    g_outOfMemory = nullptr;
}
