/*
 * Writes the opening lines of a run's log. OpenRunLog opens the file the command line names, and
 * LogFailedText builds the message for when that fails. LogRunStart writes one line each for the
 * version and start path, the mode and options, the installation found and the token's elevation.
 * It writes nothing unless the log is open, so OpenRunLog has to come first.
 */
#include "app/RunStart.h"

#include "catalog/Installation.h"
#include "errors/SystemMessage.h"
#include "platform/ModuleVersion.h"
#include "platform/TokenElevation.h"
#include "uninstall/RunLog.h"

namespace
{
    std::string InstallationText (Installation const & installation)
    {
        // A missing installation gives one line naming only the program folder searched; hive,
        // view and catalog are not reported.
        if (!installation.found)
            return "installation: none in " + installation.programFolder;
        std::string text = "installation: ";
        text += installation.perUser ? "per-user (HKEY_CURRENT_USER)" : "per-machine (HKEY_LOCAL_MACHINE)";
        // Any view other than the 32-bit one is reported as the 64-bit view.
        text += installation.view == KEY_WOW64_32KEY ? ", 32-bit registry view" : ", 64-bit registry view";
        if (!installation.hasProductKey)
            text += ", product key already gone";
        text += "; program folder " + installation.programFolder;
        text += "; catalog folder " + (installation.catalogFolder.empty () ? std::string ("(none)")
                                                                           : installation.catalogFolder);
        return text;
    }

    char const * ElevationText (ElevationState state)
    {
        switch (state)
        {
        case ElevationState::Elevated: return "elevation: administrator rights (elevated)";
        case ElevationState::NotElevated: return "elevation: not elevated";
        // Every state other than the two above falls to the not-applicable line.
        default: return "elevation: not applicable on this system";
        }
    }
}

std::string OptionsText (CommandLine const & line)
{
    std::string text;
    // The first option goes in bare and later ones after a space, so quiet plus a log of C:\x.log
    // gives "/quiet /log C:\x.log".
    auto const add = [&text] (std::string const & option) { text += (text.empty () ? "" : " ") + option; };
    if (line.quiet)
        add ("/quiet");
    if (line.force)
        add ("/force");
    if (line.noRestart)
        add ("/norestart");
    if (line.HasLog ())
        add ("/log " + line.logPath);
    if (line.elevated)
        add ("/elevated");
    return text.empty () ? "(none)" : text;
}

bool OpenRunLog (CommandLine const & line) noexcept
{
    return !line.HasLog () || RunLog::Open (line.logPath.c_str ());
}

std::string LogFailedText ()
{
    std::string text = "The log file cannot be created:\n" + RunLog::Path ();
    std::string const reason = SystemMessage (RunLog::OpenError ()).Line ();
    // An empty system text leaves the reason line out, so the box still reads whole.
    if (!reason.empty ())
        text += "\nSystem tells us: " + reason;
    return text + "\n\nNothing has been removed.";
}

void LogRunStart (CommandLine const & line, int argc, char ** argv) noexcept
{
    if (!RunLog::IsOpen ())
        return;
    // Any exception from building or writing these lines is swallowed, so this noexcept function
    // never ends the program; at worst the header stops partway.
    try
    {
        std::string const version = ModuleVersionText (nullptr);
        RunLog::Line ("Vantrel Uninstaller " + (version.empty () ? std::string ("(no version)") : version) +
                      " started: " + (argc > 0 && argv [0] != nullptr ? argv [0] : ""));
        RunLog::Line (std::string ("mode: ") + (line.quiet ? "quiet (no window)" : "at the screen") +
                      "; options: " + OptionsText (line));
        RunLog::Line (InstallationText (GetInstallation ()));
        RunLog::Line (ElevationText (GetElevationState ()));
    }
    catch (...)
    {
    }
}
