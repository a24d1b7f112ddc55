#pragma once
// Real second processes for tests: other programs of the build, or the test
// program itself running one of its child routines.
#include <windows.h>
#include <tlhelp32.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Handle.h"

namespace TestKit
{
    using ChildRoutine = int (*) (int argc, char ** argv);

    // Registers a routine under a name; use with a static TestKit::ChildRegistration.
    struct ChildRegistration
    {
        ChildRegistration (char const * name, ChildRoutine routine);
    };
    int RunChildRoutine (char const * name, int argc, char ** argv);

    // The folder of the running test program (without trailing backslash).
    std::string ProgramFolder ();
    std::string SelfPath ();
    // Quotes an argument for the command line when it holds blanks.
    std::string Quote (std::string const & arg);

    class ChildProcess
    {
    public:
        // Starts exePath with the given (already quoted) arguments, in the given
        // current folder (empty: this process's own).
        ChildProcess (std::string const & exePath, std::string const & args,
                      std::string const & currentFolder = std::string ());
        // Starts this test program in child mode: "--child name args".
        static ChildProcess Self (char const * routine, std::string const & args = std::string ());
        // Starts exePath with the limited token linked to this process's full
        // administrator token: an administrator's start with the system's
        // elevation prompts on (Wine's processes have the full token). Throws
        // when there is no linked token.
        static ChildProcess Limited (std::string const & exePath, std::string const & args,
                                     std::string const & currentFolder = std::string ());

        ChildProcess (ChildProcess &&) = default;
        ~ChildProcess (); // a child still running is ended

        HANDLE Handle () const { return _process.Get (); }
        DWORD Id () const { return _id; }
        // WAIT_OBJECT_0 or WAIT_TIMEOUT.
        DWORD Wait (DWORD ms) const { return ::WaitForSingleObject (_process.Get (), ms); }
        bool IsRunning () const { return Wait (0) == WAIT_TIMEOUT; }
        // Waits (bounded) and returns the exit code; 0xFFFFFFFF when it did not end.
        DWORD ExitCode (DWORD waitMs = 60000) const;
        void Terminate ();

    private:
        ChildProcess (HANDLE token, std::string const & exePath, std::string const & args,
                      std::string const & currentFolder);

        Win::KernelHandle _process;
        DWORD _id = 0;
    };

    // Hands visit every process that one snapshot of the system lists; false
    // when no snapshot can be taken.
    bool ForEachProcess (std::function<void (PROCESSENTRY32 const &)> const & visit);

    // A variable of this process's environment, which the children it starts
    // inherit, set for the object's lifetime (null: removed) and put back after.
    class ScopedEnvironment
    {
    public:
        ScopedEnvironment (char const * name, char const * value);
        ~ScopedEnvironment ();
        ScopedEnvironment (ScopedEnvironment const &) = delete;
        ScopedEnvironment & operator= (ScopedEnvironment const &) = delete;

    private:
        std::string _name;
        std::string _saved;
        bool _wasSet = false;
    };

    // Creates a named event for a child to signal "ready", and waits for it.
    class ReadySignal
    {
    public:
        explicit ReadySignal (char const * name);
        bool Wait (DWORD ms) const { return ::WaitForSingleObject (_event.Get (), ms) == WAIT_OBJECT_0; }
        static void Raise (char const * name);

    private:
        Win::KernelHandle _event;
    };
}
