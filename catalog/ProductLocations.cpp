/*
 * Answers from the installation record; the program folder is given only when an installation was
 * found.
 */
#include "catalog/ProductLocations.h"

#include "catalog/Installation.h"

bool IsPerUserInstallation ()
{
    return GetInstallation ().perUser;
}

std::string GetProgramPath ()
{
    Installation const & installation = GetInstallation ();
    return installation.found ? installation.programFolder : std::string ();
}

std::string GetCatalogPath ()
{
    return GetInstallation ().catalogFolder;
}
