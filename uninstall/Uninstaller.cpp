#include "uninstall/Uninstaller.h"

#include <objbase.h>

#include "resources/resource.h"
#include "gui/DialogController.h"
#include "errors/Exception.h"
#include "errors/MessageOutput.h"
#include "uninstall/CatalogInUse.h"
#include "uninstall/CloneProcess.h"
#include "uninstall/Leftovers.h"
#include "uninstall/RemovalSteps.h"
#include "uninstall/StepMarks.h"
#include "uninstall/UninstallDlgCtrl.h"

char const CompletionText [] =
    "Deinstallation completed.\n\nVantrel has been succesfully removed from your computer.";
char const ProjectsRemainText [] =
    "There are still projects from which you have not defected.\n"
    "The uninstall will remove all information about those projects.\n\n"
    "If you want to notify other Vantrel project members, quit the uninstall now\n"
    "and start Vantrel, visit all projects and defect from each one of them.\n\n"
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
    {
        UninstallDlgCtrl ctrl;
        // -1: the dialog could not be made; 0: "No, Wait!".
        if (Dialog::RunModal (owner, IDD_UNINSTALL, ctrl) != 1)
            return false;
    }
    MarkStep ("dialog closed");
    CatalogCheck const projects = CheckCatalogProjects ();
    if (projects == CatalogCheck::Stopped)
        return false;
    if (projects == CatalogCheck::Projects)
    {
        PromptStyle const question = { MB_YESNO, IDNO, MB_ICONQUESTION };
        if (MessageOutput::Prompt (ProjectsRemainText, question) != IDYES)
            return false;
    }
    MarkStep ("project check");
    CloseRunningInstances ();
    MarkStep ("running programs closed");
    // Let go (resumed) when this scope is left, also by an exception of a later step.
    CloneProcess clone;
    clone.Start ();
    MarkStep ("clone ready");
    RemoveProgramFiles (owner);
    // Read while the product key, which records both folders, is still there.
    _leftoverNote = ScheduleLeftovers ();
    MarkStep ("program files");
    RemoveShortcuts (_shortcuts);
    MarkStep ("shortcuts");
    RemoveRegistryEntries ();
    MarkStep ("registry");
    return true;
}

std::string Uninstaller::GetCompletionText () const
{
    if (_leftoverNote.empty ())
        return CompletionText;
    return std::string (CompletionText) + "\n\n" + _leftoverNote;
}
