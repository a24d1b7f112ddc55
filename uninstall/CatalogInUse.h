#pragma once
// The project check when another program holds the catalog's lock: instead
// of waiting unseen for as long as that program pleases, the uninstaller asks
// the user to close Vantrel, and tries again or stops.

// What the check found, or that the user stopped while the catalog was in use.
enum class CatalogCheck { NoProjects, Projects, Stopped };

// HasCatalogProjects; each time the catalog's lock stays taken for the whole
// wait, the box CatalogInUseText with Retry (the default) and Cancel. Retry
// checks again; Cancel stops, before anything is removed. Every other failure
// reaches the caller.
CatalogCheck CheckCatalogProjects ();

extern char const CatalogInUseText [];
