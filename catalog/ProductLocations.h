#pragma once
// Where the installer put the product: the program folder and the catalog
// folder of this run's installation (catalog/Installation.h), recorded under
// Software\Quorvance\Vantrel in one of two hives.
#include <string>

// True when the installation's product key is the per-user one.
bool IsPerUserInstallation ();
// The program folder, canonical; empty when this program's folder is no installation.
std::string GetProgramPath ();
// The catalog folder, canonical; empty when none is recorded (or only as a relative path).
std::string GetCatalogPath ();
