#pragma once
// Where the installer put the product: the program folder and the catalog
// folder, recorded under Software\Quorvance\Vantrel in one of two hives.
#include <string>

#include "platform/RegistryKey.h"

// All three links of the product key under HKEY_CURRENT_USER, opened for a check only.
class ProductKeyCheck
{
public:
    ProductKeyCheck ();
    bool Exists () const noexcept { return _product.Exists (); }

private:
    RegistryRoot _root;
    RegistryKeyCheck _software;
    RegistryKeyCheck _maker;
    RegistryKeyCheck _product;
};

// The product key, read-only; throws when a link cannot be opened.
class ProductKey
{
public:
    ProductKey (HKEY hive, char const * displayName, REGSAM view = 0);
    std::string GetProgramPath () const { return _product.GetString ("ProgramPath"); }
    std::string GetCatalogPath () const { return _product.GetString ("CatalogPath"); }

private:
    RegistryRoot _root;
    ReadOnlyRegistryKey _software;
    ReadOnlyRegistryKey _maker;
    ReadOnlyRegistryKey _product;
};

// Decided once per process: the per-user key counts when it records a program folder.
bool IsPerUserInstallation ();
// Empty when the value is not recorded.
std::string GetProgramPath ();
std::string GetCatalogPath ();
