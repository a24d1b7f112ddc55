/*
 * Runs the catalog's project check in a loop: a CatalogBusy from HasCatalogProjects becomes a
 * Retry/Cancel box, and any other exception passes through unchanged.
 */
#include "uninstall/CatalogInUse.h"

#include <windows.h>

#include "catalog/GlobalDb.h"
#include "catalog/ProjectCheck.h"
#include "errors/MessageOutput.h"

char const CatalogInUseText [] =
    "Another program is using the Vantrel project catalog.\n\n"
    "Please close Vantrel and choose Retry. Choose Cancel to stop the uninstall; nothing has been removed.";

CatalogCheck CheckCatalogProjects ()
{
    // Only a return ends the loop: the check's answer, or Stopped for any answer but IDRETRY.
    for (;;)
    {
        try
        {
            return HasCatalogProjects () ? CatalogCheck::Projects : CatalogCheck::NoProjects;
        }
        catch (CatalogBusy)
        {
            PromptStyle const question = { MB_RETRYCANCEL, IDRETRY, MB_ICONEXCLAMATION };
            if (MessageOutput::Prompt (CatalogInUseText, question) != IDRETRY)
                return CatalogCheck::Stopped;
        }
    }
}
