/*
 * Confirms that the recorded catalog folder exists, then opens the catalog and reports whether its
 * project iterator starts on a project.
 */
#include "catalog/ProjectCheck.h"

#include <windows.h>

#include <string>

#include "catalog/Catalog.h"
#include "catalog/ProductLocations.h"
#include "platform/File.h"

bool HasCatalogProjects ()
{
    std::string path = GetCatalogPath ();
    if (path.empty ())
        return false;
    if (!File::Exists (path.c_str ()))
    {
        ::SetLastError (0);
        return false;
    }
    Catalog catalog (false);
    ProjectIterator projects (catalog);
    return !projects.AtEnd ();
}
