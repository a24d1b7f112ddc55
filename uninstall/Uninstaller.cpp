#include "uninstall/Uninstaller.h"

#include <objbase.h>

#include "catalog/Installation.h"
#include "catalog/ProjectCheck.h"
#include "resources/resource.h"
#include "gui/DialogController.h"
#include "errors/Exception.h"
#include "errors/MessageOutput.h"
#include "uninstall/CatalogInUse.h"
#include "uninstall/CleanRoomSweep.h"
#include "uninstall/CloneProcess.h"
#include "uninstall/Leftovers.h"
#include "uninstall/Outcome.h"
#include "uninstall/RemainderCheck.h"
#include "uninstall/RemovalSteps.h"
#include "uninstall/RunLog.h"
#include "uninstall/StepMarks.h"
#include "uninstall/UninstallDlgCtrl.h"

char const ProjectsRemainText [] =
    "There are still projects from which you have not defected.\n"
    "The uninstall will remove all information about those projects.\n\n"
    "If you want to notify other Vantrel project members, quit the uninstall now\n"
    "and start Vantrel, visit all projects and defect from each one of them.\n\n"
    "Do you want to continue the Vantrel uninstall ?";
char const UnreadableCatalogText [] = "The project catalog of Vantrel cannot be read:";
char const UnreadableCatalogQuestion [] =
    "Whether projects are still registered in it cannot be checked.\n"
    "The uninstall will remove the catalog with all information about its projects.\n\n"
    "Do you want to continue the Vantrel uninstall ?";

Uninstaller::Uninstaller ()
{
    HRESULT hr = ::CoInitialize (nullptr);
    if (hr != S_OK)
    {
        // S_FALSE (COM already on for this thread) still counts once: give it back.
        if (SUCCEEDED (hr))
            ::CoUninitialize ();
        throw Win::Exception ("Couldn't initialize COM");
    }
}

Uninstaller::~Uninstaller ()
{
    ::CoUninitialize ();
}

bool Uninstaller::Run (HWND owner)
{
    if (!IsInstalled ())
        return false;
    {
        UninstallDlgCtrl ctrl;
        // -1: the dialog could not be made; 0: "No, Wait!".
        int const answer = Dialog::RunModal (owner, IDD_UNINSTALL, ctrl);
        if (answer != 1)
        {
            _end = answer == 0 ? RunEnd::Declined : RunEnd::Failed;
            return false;
        }
    }
    MarkStep ("dialog closed");
    return RunConfirmed (owner);
}

bool Uninstaller::RunUnattended ()
{
    return IsInstalled () && RunConfirmed (nullptr);
}

bool Uninstaller::IsInstalled ()
{
    _end = RunEnd::Failed;
    Installation const & installation = GetInstallation ();
    if (installation.found)
        return true;
    _end = RunEnd::NotInstalled;
    MessageOutput::Display (NotInstalledText (installation.programFolder).c_str (), MB_ICONEXCLAMATION);
    return false;
}

bool Uninstaller::RunConfirmed (HWND owner)
{
    if (!ConfirmCatalog ())
        return false;
    MarkStep ("project check");
    CloseRunningInstances ();
    MarkStep ("running programs closed");
    RemoveAll (owner);
    _end = RunEnd::Completed;
    return true;
}

bool Uninstaller::ConfirmCatalog ()
{
    std::string question;
    try
    {
        // Without a product key there is no catalog to look at: no question.
        CatalogCheck const projects = CheckCatalogProjects ();
        if (projects == CatalogCheck::Stopped)
        {
            _end = RunEnd::CatalogBusy;
            return false;
        }
        if (projects == CatalogCheck::NoProjects)
            return true;
        question = ProjectsRemainText;
    }
    catch (Win::Exception e)
    {
        // The catalog's own box has told the user already (a database of a newer version).
        if (e.IsQuiet ())
            throw;
        std::string details = ExceptionDetails (e);
        // The system's text ends with its own line break.
        while (!details.empty () && (details.back () == '\r' || details.back () == '\n'))
            details.pop_back ();
        question = std::string (UnreadableCatalogText) + "\n" + details + "\n\n" + UnreadableCatalogQuestion;
    }
    PromptStyle const style = { MB_YESNO, IDNO, MB_ICONQUESTION };
    if (MessageOutput::Prompt (question.c_str (), style) == IDYES)
        return true;
    _end = RunEnd::Declined;
    return false;
}

void Uninstaller::RemoveAll (HWND owner)
{
    SweepCleanRooms ();
    // Let go when this scope is left, also by an exception of a later step;
    // until then a kill of this process takes it along.
    CloneProcess clone;
    clone.Start ();
    MarkStep ("clone ready");
    std::size_t logged = 0;
    // The log hears of each step's items once the step is over.
    auto const logStep = [this, &logged] (char const * step) {
        RunLog::StepItems (step, _record, logged);
        logged = _record.Items ().size ();
    };
    RemoveProgramFiles (owner, _record);
    ScheduleLeftovers ();
    CheckFiles (_record);
    logStep ("program files");
    MarkStep ("program files");
    RemoveShortcuts (_shortcuts, _record);
    logStep ("shortcuts");
    MarkStep ("shortcuts");
    RemoveRegistryEntries (_record);
    logStep ("registry entries");
    MarkStep ("registry");
    CheckShortcutsAndRegistry (_record);
    MarkStep ("remainder checked");
    // The clone keeps Uninstall.exe for as long as the registry still records
    // the installation; the Uninstall entry goes last, and only when nothing
    // remains that nothing will remove: so the product is never listed without
    // a working uninstaller, nor unlisted with anything of it left.
    clone.Release ();
    MarkStep ("clone released");
    if (!_record.HasRemainder ())
        RemoveUninstallEntry (_record);
    logStep ("uninstall entry");
    MarkStep ("uninstall entry");
}

std::string Uninstaller::GetCompletionText () const
{
    return OutcomeText (_record);
}
