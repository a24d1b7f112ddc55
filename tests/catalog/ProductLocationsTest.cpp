#include <windows.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "ProductKeyScratch.h"
#include "catalog/ProductLocations.h"
#include "errors/Exception.h"
#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"

namespace
{
    using CatalogTests::ProductKeys;
    using CatalogTests::ProductKeyPath;

    // "user|program|catalog", or "fail|message|object" for the first failure.
    std::string Locations ()
    {
        try
        {
            std::string result = IsPerUserInstallation () ? "HKCU" : "HKLM";
            result += "|" + GetProgramPath ();
            result += "|" + GetCatalogPath ();
            return result;
        }
        catch (Win::Exception const & e)
        {
            return std::string ("fail|") + (e.GetText () ? e.GetText () : "") + "|" + e.GetObjectName ();
        }
    }

    // Each case starts in a new process, where the hive is not decided yet.
    // argv: result file, scenario.
    int ReadLocations (int argc, char ** argv)
    {
        if (argc < 2)
            return 2;
        std::string result;
        if (std::strcmp (argv [1], "sticky") == 0)
        {
            // Decided on the per-machine key; a per-user key that shows up later changes nothing.
            result = Locations ();
            ProductKeys::Set (HKEY_CURRENT_USER, "ProgramPath", "C:\\Late");
            ProductKeys::Set (HKEY_CURRENT_USER, "CatalogPath", "C:\\LateCatalog");
            result += "/" + Locations ();
        }
        else if (std::strcmp (argv [1], "retry") == 0)
        {
            // A failed decision is made again by the next call.
            result = Locations ();
            ProductKeys::Set (HKEY_CURRENT_USER, "ProgramPath", "C:\\Fixed");
            result += "/" + Locations ();
        }
        else
        {
            result = Locations ();
        }
        TestKit::WriteFile (argv [0], result);
        return 0;
    }
    TestKit::ChildRegistration readLocations ("read-locations", ReadLocations);

    class ProductLocations : public ::testing::Test
    {
    protected:
        ProductLocations () : _folder ("catalog-locations") {}

        std::string InChild (char const * scenario = "plain")
        {
            std::string resultFile = _folder / "result.txt";
            TestKit::WriteFile (resultFile, "");
            TestKit::ChildProcess child =
                TestKit::ChildProcess::Self ("read-locations", TestKit::Quote (resultFile) + " " + scenario);
            EXPECT_EQ (0u, child.ExitCode ());
            return TestKit::ReadFile (resultFile);
        }

        static void Set (HKEY hive, char const * name, char const * value) { ProductKeys::Set (hive, name, value); }

        ProductKeys _keys;
        TestKit::ScratchFolder _folder;
    };
}

TEST_F (ProductLocations, PerUserKeyWithProgramFolderWins)
{
    Set (HKEY_CURRENT_USER, "ProgramPath", "C:\\User\\Vantrel");
    Set (HKEY_CURRENT_USER, "CatalogPath", "C:\\User\\Catalog");
    Set (HKEY_LOCAL_MACHINE, "ProgramPath", "C:\\Machine\\Vantrel");
    Set (HKEY_LOCAL_MACHINE, "CatalogPath", "C:\\Machine\\Catalog");
    EXPECT_EQ ("HKCU|C:\\User\\Vantrel|C:\\User\\Catalog", InChild ());
}

TEST_F (ProductLocations, PerUserKeyWithoutProgramFolderFallsBackToTheMachine)
{
    struct Case
    {
        char const * name;
        char const * userProgram;   // null: no value
        char const * machineCatalog;
        char const * expected;
    } const cases [] = {
        { "program folder empty", "", "C:\\Machine\\Catalog", "HKLM|C:\\Machine\\Vantrel|C:\\Machine\\Catalog" },
        { "only a catalog folder", nullptr, "C:\\Machine\\Catalog", "HKLM|C:\\Machine\\Vantrel|C:\\Machine\\Catalog" },
        // The other hive's catalog folder is never taken.
        { "machine without catalog folder", nullptr, nullptr, "HKLM|C:\\Machine\\Vantrel|" },
    };
    for (auto const & c : cases)
    {
        SCOPED_TRACE (c.name);
        CatalogTests::ClearProductKeys ();
        if (c.userProgram != nullptr)
            Set (HKEY_CURRENT_USER, "ProgramPath", c.userProgram);
        Set (HKEY_CURRENT_USER, "CatalogPath", "C:\\User\\Catalog");
        Set (HKEY_LOCAL_MACHINE, "ProgramPath", "C:\\Machine\\Vantrel");
        if (c.machineCatalog != nullptr)
            Set (HKEY_LOCAL_MACHINE, "CatalogPath", c.machineCatalog);
        EXPECT_EQ (c.expected, InChild ());
    }
}

TEST_F (ProductLocations, NoProductKeyAnywhereNamesTheMissingMachineLink)
{
    EXPECT_EQ ("fail|Registry operation failed - cannot open read-only key.|HKEY_LOCAL_MACHINE\\Software\\Quorvance",
               InChild ());
}

TEST_F (ProductLocations, DecisionHoldsForTheRestOfTheProcess)
{
    Set (HKEY_LOCAL_MACHINE, "ProgramPath", "C:\\Machine\\Vantrel");
    EXPECT_EQ ("HKLM|C:\\Machine\\Vantrel|/HKLM|C:\\Machine\\Vantrel|", InChild ("sticky"));
}

TEST_F (ProductLocations, WrongValueTypeLeavesTheDecisionOpen)
{
    DWORD number = 7;
    TestKit::SetValue (HKEY_CURRENT_USER, ProductKeyPath, "ProgramPath", REG_DWORD, &number, sizeof (number));
    Set (HKEY_CURRENT_USER, "CatalogPath", "C:\\User\\Catalog");
    Set (HKEY_LOCAL_MACHINE, "ProgramPath", "C:\\Machine\\Vantrel");
    EXPECT_EQ ("fail|Registry operation failed. Wrong type of value.|ProgramPath/HKCU|C:\\Fixed|C:\\User\\Catalog",
               InChild ("retry"));
}
