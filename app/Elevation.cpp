/*
 * Decides whether this run may remove the installation itself or must hand the work to a run with
 * administrator rights. ElevateWhereNeeded reads the installation's scope, the token's state and
 * the marker, and lets DecideElevation choose. For Relaunch it calls Relaunch, which starts the
 * same program through the shell's "runas" verb with the quoted arguments, waits for it and
 * carries back its exit code. ReportElevation turns a failed outcome into a box, apart from the
 * decision.
 */
#include "app/Elevation.h"

#include <objbase.h>
#include <shellapi.h>

#include <vector>

#include "catalog/ProductLocations.h"
#include "errors/Exception.h"
#include "errors/MessageOutput.h"
#include "platform/ArgumentQuote.h"
#include "platform/Handle.h"

char const ElevatedMarker [] = "/elevated";

char const ElevationDeclinedText [] =
    "Vantrel is installed for all users of this computer: only an administrator can remove it.\n\n"
    "The request for administrator rights was declined. Nothing has been removed.";
char const ElevationFailedText [] =
    "Vantrel is installed for all users of this computer: only an administrator can remove it.\n"
    "The uninstaller could not be started with administrator rights. Nothing has been removed.";
char const ElevationImpossibleText [] =
    "Vantrel is installed for all users of this computer: only an administrator can remove it.\n\n"
    "The uninstaller was started again with administrator rights requested, but the system did not "
    "grant them. Nothing has been removed.";

namespace
{
    char const Caption [] = "Vantrel Uninstaller";

    // Under a UTF-8 code page a path of MAX_PATH characters takes up to three times as many bytes.
    std::string ModulePath ()
    {
        // Example: with MAX_PATH at 260 the buffer holds 781 bytes.
        std::vector<char> buf (MAX_PATH * 3 + 1);
        DWORD len = ::GetModuleFileNameA (nullptr, buf.data (), static_cast<DWORD> (buf.size ()));
        // A result equal to the buffer's size means the path was cut short. The empty string then
        // makes Relaunch return Failed.
        return len == 0 || len >= buf.size () ? std::string () : std::string (buf.data (), len);
    }

    std::string CurrentFolder ()
    {
        // Called with a size of zero, it returns the size needed, terminator included. If the call
        // fails or the folder changes between the two calls, the second result no longer fits, and
        // the empty string leaves lpDirectory null.
        DWORD size = ::GetCurrentDirectoryA (0, nullptr);
        std::vector<char> buf (size + 1);
        DWORD len = ::GetCurrentDirectoryA (static_cast<DWORD> (buf.size ()), buf.data ());
        return len == 0 || len >= buf.size () ? std::string () : std::string (buf.data (), len);
    }

    // The shell may hand the request to extensions that need COM on this thread.
    class ComForShell
    {
    public:
        // S_FALSE, for a thread that already had COM, also counts as success and is balanced. A
        // failure, such as a different apartment mode, leaves nothing to undo.
        ComForShell () noexcept : _hr (::CoInitializeEx (nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
        ~ComForShell ()
        {
            if (SUCCEEDED (_hr))
                ::CoUninitialize ();
        }
        ComForShell (ComForShell const &) = delete;
        ComForShell & operator= (ComForShell const &) = delete;

    private:
        HRESULT _hr;
    };

    ElevationOutcome Relaunch (int argc, char ** argv, int showCmd)
    {
        std::string const program = ModulePath ();
        std::string const parameters = RelaunchParameters (argc, argv);
        // Relative paths among the arguments mean the same to the elevated run.
        std::string const current = CurrentFolder ();
        if (program.empty ())
            return { ElevationOutcome::Failed, 0, ::GetLastError () };
        Win::KernelHandle process;
        {
            // The COM scope closes before the wait, so COM is released while the elevated run
            // works.
            ComForShell com;
            SHELLEXECUTEINFOA info = {};
            info.cbSize = sizeof (info);
            // No error box of the shell's: the caller says what failed, in its own words.
            info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
            info.lpVerb = "runas";
            info.lpFile = program.c_str ();
            info.lpParameters = parameters.c_str ();
            info.lpDirectory = current.empty () ? nullptr : current.c_str ();
            info.nShow = showCmd;
            if (!::ShellExecuteExA (&info))
            {
                DWORD const error = ::GetLastError ();
                ::SetLastError (0);
                // ERROR_CANCELLED is what the shell reports when the user turns the request down;
                // every other error counts as Failed.
                return { error == ERROR_CANCELLED ? ElevationOutcome::Declined : ElevationOutcome::Failed, 0, error };
            }
            // From here on, the handle is owned by process and closed when process leaves scope,
            // on every return below.
            process.Reset (info.hProcess);
        }
        // The request was carried out by something that gives no process to wait for.
        if (!process)
            return { ElevationOutcome::Failed, 0, ERROR_INVALID_HANDLE };
        // This process's current folder would keep the program folder in place.
        char system [MAX_PATH + 1] = "";
        UINT len = ::GetSystemDirectoryA (system, sizeof (system));
        // A result of zero is a failure, and one that is not below the buffer's size is the size
        // needed. In both cases the current folder stays as it is.
        if (len != 0 && len < sizeof (system))
            ::SetCurrentDirectoryA (system);
        DWORD code = 0;
        // There is no time limit: this run lasts as long as the elevated one, whose exit code
        // becomes this run's.
        if (::WaitForSingleObject (process.Get (), INFINITE) != WAIT_OBJECT_0 ||
            !::GetExitCodeProcess (process.Get (), &code))
        {
            DWORD const error = ::GetLastError ();
            ::SetLastError (0);
            return { ElevationOutcome::Failed, 0, error };
        }
        ::SetLastError (0);
        return { ElevationOutcome::Relaunched, code, 0 };
    }
}

ElevationStep DecideElevation (bool perUser, ElevationState token, bool relaunched) noexcept
{
    // Examples: per-machine, not elevated and no marker gives Relaunch, and the same with the
    // marker gives Impossible. A per-user installation, or any token state other than NotElevated,
    // gives RunHere.
    if (perUser || token != ElevationState::NotElevated)
        return ElevationStep::RunHere;
    return relaunched ? ElevationStep::Impossible : ElevationStep::Relaunch;
}

bool HasElevatedMarker (int argc, char ** argv) noexcept
{
    for (int i = 1; i < argc && argv != nullptr; ++i)
    {
        // argv[0], the program, is skipped, and null entries are passed over rather than ending
        // the search.
        if (argv [i] != nullptr && ::lstrcmpiA (argv [i], ElevatedMarker) == 0)
            return true;
    }
    return false;
}

std::string RelaunchParameters (int argc, char ** argv)
{
    std::string parameters;
    for (int i = 1; i < argc && argv != nullptr; ++i)
    {
        if (argv [i] != nullptr)
            parameters += QuoteArgument (argv [i]) + " ";
    }
    // Example: {"Uninstall.exe", "/force"} gives the quoted "/force", a space and "/elevated".
    // With no arguments, only the marker remains.
    return parameters + ElevatedMarker;
}

ElevationOutcome ElevateWhereNeeded (int argc, char ** argv, int showCmd)
{
    switch (DecideElevation (IsPerUserInstallation (), GetElevationState (), HasElevatedMarker (argc, argv)))
    {
    case ElevationStep::Relaunch:
        return Relaunch (argc, argv, showCmd);
    case ElevationStep::Impossible:
        return { ElevationOutcome::Impossible, 0, 0 };
    case ElevationStep::RunHere:
        break;
    }
    return { ElevationOutcome::RunHere, 0, 0 };
}

void ReportElevation (ElevationOutcome const & outcome) noexcept
{
    MessageOutput::SetCaption (Caption);
    switch (outcome.kind)
    {
    case ElevationOutcome::Declined:
        MessageOutput::Display (ElevationDeclinedText, MB_ICONEXCLAMATION);
        break;
    case ElevationOutcome::Impossible:
        MessageOutput::Display (ElevationImpossibleText, MB_ICONEXCLAMATION);
        break;
    case ElevationOutcome::Failed:
        // Only Failed carries a system error code, which is passed with the text into the
        // exception that is shown.
        MessageOutput::DisplayException (Win::Exception (ElevationFailedText, nullptr, outcome.error));
        break;
    case ElevationOutcome::RunHere:
    case ElevationOutcome::Relaunched:
        break;
    }
}
