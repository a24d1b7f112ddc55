#pragma once
// The process-wide handlers of normal mode, installed for its run and restored
// afterwards: allocation failure becomes "Internal error: Out of memory", and an
// exception that nothing can take ends the program after a message.
#include <exception>
#include <new>

// Throws Win::Exception "Internal error: Out of memory"; never returns.
[[noreturn]] void OutOfMemory ();

class ProcessHandlers
{
public:
    ProcessHandlers () noexcept;
    ~ProcessHandlers ();
    ProcessHandlers (ProcessHandlers const &) = delete;
    ProcessHandlers & operator= (ProcessHandlers const &) = delete;

private:
    std::new_handler _previousNewHandler;
    std::terminate_handler _previousTerminate;
};
