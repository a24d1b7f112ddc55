#pragma once
// Whether the product's global catalog still lists at least one live project.
// False when no catalog folder is recorded or the folder is missing; every
// failure of reading the catalog reaches the caller.
bool HasCatalogProjects ();
