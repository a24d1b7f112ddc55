#pragma once
// The product key of the test prefix, under both hives: cleared when made and
// when gone. The prefix is the tests' own; nothing is saved.
#include <windows.h>

#include <string>

#include "support/ScratchKey.h"

namespace CatalogTests
{
    char const MakerKey [] = "Software\\Quorvance";
    char const ProductKeyPath [] = "Software\\Quorvance\\Vantrel";

    inline void ClearProductKeys ()
    {
        for (HKEY hive : { HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE })
        {
            TestKit::DeleteKeyTree (hive, ProductKeyPath);
            if (TestKit::CountSubkeys (hive, MakerKey) == 0 && TestKit::CountValues (hive, MakerKey) == 0)
                TestKit::DeleteKeyTree (hive, MakerKey);
        }
    }

    class ProductKeys
    {
    public:
        ProductKeys () { ClearProductKeys (); }
        ~ProductKeys () { ClearProductKeys (); }
        ProductKeys (ProductKeys const &) = delete;
        ProductKeys & operator= (ProductKeys const &) = delete;

        static void Set (HKEY hive, char const * name, std::string const & value)
        {
            TestKit::SetStringValue (hive, ProductKeyPath, name, value.c_str ());
        }
    };
}
