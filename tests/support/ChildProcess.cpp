/*
 * Starts and controls real second processes for tests. These are either another program of the
 * build, run under this process's token or its linked limited token, or this test program itself
 * with "--child name args", which RunChildRoutine dispatches to a routine registered by name.
 * ReadySignal lets the parent wait on a named event that a child raises. ScopedEnvironment sets a
 * variable that children inherit, and ForEachProcess walks one process snapshot.
 */
#include "support/ChildProcess.h"

#include <map>
#include <stdexcept>

namespace TestKit
{
    namespace
    {
        std::map<std::string, ChildRoutine> & Routines ()
        {
            // A function-local static is built on first use, so static ChildRegistration objects
            // in other files can register whatever the order of static initialization.
            static std::map<std::string, ChildRoutine> routines;
            return routines;
        }
    }

    ChildRegistration::ChildRegistration (char const * name, ChildRoutine routine)
    {
        // Registering a name again replaces the earlier routine.
        Routines () [name] = routine;
    }

    int RunChildRoutine (char const * name, int argc, char ** argv)
    {
        auto it = Routines ().find (name);
        // An unknown routine name yields exit code 99.
        return it == Routines ().end () ? 99 : it->second (argc, argv);
    }

    std::string SelfPath ()
    {
        char buf [MAX_PATH];
        DWORD len = ::GetModuleFileNameA (nullptr, buf, MAX_PATH);
        // On failure len is 0 and the result is an empty string.
        return std::string (buf, len);
    }

    std::string ProgramFolder ()
    {
        std::string self = SelfPath ();
        // Both separators are accepted; for example, "C:\t\x.exe" gives "C:\t".
        return self.substr (0, self.find_last_of ("\\/"));
    }

    std::string Quote (std::string const & arg)
    {
        // An empty argument is quoted as "" so it still counts as an argument.
        if (arg.find_first_of (" \t") == std::string::npos && !arg.empty ())
            return arg;
        return "\"" + arg + "\"";
    }

    ChildProcess::ChildProcess (std::string const & exePath, std::string const & args,
                                std::string const & currentFolder)
        : ChildProcess (nullptr, exePath, args, currentFolder)
    {
    }

    ChildProcess ChildProcess::Limited (std::string const & exePath, std::string const & args,
                                        std::string const & currentFolder)
    {
        Win::KernelHandle own;
        TOKEN_LINKED_TOKEN linked = {};
        DWORD size = 0;
        if (!::OpenProcessToken (::GetCurrentProcess (), TOKEN_QUERY, own.Put ()) ||
            !::GetTokenInformation (own.Get (), TokenLinkedToken, &linked, sizeof (linked), &size))
            throw std::runtime_error ("no limited token");
        // The linked token goes into a KernelHandle, so it is closed once the child has been
        // started.
        Win::KernelHandle limited (linked.LinkedToken);
        return ChildProcess (limited.Get (), exePath, args, currentFolder);
    }

    ChildProcess::ChildProcess (HANDLE token, std::string const & exePath, std::string const & args,
                                std::string const & currentFolder)
    {
        // The command line sits in a mutable string because CreateProcess may write into that
        // buffer.
        std::string cmd = Quote (exePath) + " " + args;
        STARTUPINFOA si = {};
        si.cb = sizeof (si);
        PROCESS_INFORMATION pi = {};
        // An empty folder passes null, and the child inherits this process's current folder.
        char const * const folder = currentFolder.empty () ? nullptr : currentFolder.c_str ();
        BOOL const started =
            token != nullptr
                ? ::CreateProcessAsUserA (token, exePath.c_str (), &cmd [0], nullptr, nullptr, FALSE, 0, nullptr,
                                          folder, &si, &pi)
                : ::CreateProcessA (exePath.c_str (), &cmd [0], nullptr, nullptr, FALSE, 0, nullptr, folder, &si, &pi);
        if (!started)
            throw std::runtime_error ("cannot start " + exePath + " (error " + std::to_string (::GetLastError ()) + ")");
        ::CloseHandle (pi.hThread);
        _process.Reset (pi.hProcess);
        _id = pi.dwProcessId;
    }

    ChildProcess ChildProcess::Self (char const * routine, std::string const & args)
    {
        return ChildProcess (SelfPath (), std::string ("--child ") + routine + " " + args);
    }

    ChildProcess::~ChildProcess ()
    {
        // An empty handle skips the running check and the termination.
        if (_process && IsRunning ())
            Terminate ();
    }

    DWORD ChildProcess::ExitCode (DWORD waitMs) const
    {
        // A timeout returns 0xFFFFFFFF, and so does a failed GetExitCodeProcess, because code
        // starts at that value.
        if (Wait (waitMs) != WAIT_OBJECT_0)
            return 0xFFFFFFFF;
        DWORD code = 0xFFFFFFFF;
        ::GetExitCodeProcess (_process.Get (), &code);
        return code;
    }

    void ChildProcess::Terminate ()
    {
        ::TerminateProcess (_process.Get (), 1);
        // The bounded wait makes the process actually gone, with exit code 1, before Terminate
        // returns.
        Wait (10000);
    }

    // The event is manual-reset and starts unsignalled, so once raised it stays signalled even for
    // a Wait that comes later.
    ReadySignal::ReadySignal (char const * name)
        : _event (::CreateEventA (nullptr, TRUE, FALSE, name))
    {
    }

    void ReadySignal::Raise (char const * name)
    {
        // Raise does nothing when no event of that name exists.
        HANDLE h = ::OpenEventA (EVENT_MODIFY_STATE, FALSE, name);
        if (h != nullptr)
        {
            ::SetEvent (h);
            ::CloseHandle (h);
        }
    }
}

namespace TestKit
{
    ScopedEnvironment::ScopedEnvironment (char const * name, char const * value) : _name (name)
    {
        // The buffer of 32768 characters holds the largest environment value.
        std::vector<char> saved (32768, '\0');
        DWORD len = ::GetEnvironmentVariableA (name, saved.data (), static_cast<DWORD> (saved.size ()));
        // A value of zero length is treated as unset and is removed on restore; len equal to the
        // buffer size means the buffer was too small, which is also treated as unset.
        _wasSet = len != 0 && len < saved.size ();
        if (_wasSet)
            _saved.assign (saved.data (), len);
        ::SetEnvironmentVariableA (name, value);
    }

    ScopedEnvironment::~ScopedEnvironment ()
    {
        ::SetEnvironmentVariableA (_name.c_str (), _wasSet ? _saved.c_str () : nullptr);
    }
}

namespace TestKit
{
    bool ForEachProcess (std::function<void (PROCESSENTRY32 const &)> const & visit)
    {
        // A failed snapshot is INVALID_HANDLE_VALUE, as a file's is.
        Win::FileHandle snap (::CreateToolhelp32Snapshot (TH32CS_SNAPPROCESS, 0));
        if (!snap)
            return false;
        PROCESSENTRY32 entry = {};
        entry.dwSize = sizeof (entry);
        // dwSize has to be set before Process32First; the loop ends when Process32Next reports no
        // further entry.
        for (BOOL more = ::Process32First (snap.Get (), &entry); more; more = ::Process32Next (snap.Get (), &entry))
            visit (entry);
        return true;
    }
}
