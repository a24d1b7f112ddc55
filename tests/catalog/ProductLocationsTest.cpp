#include <windows.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "ProductKeyScratch.h"
#include "catalog/Installation.h"
#include "catalog/ProductLocations.h"
#include "errors/Exception.h"
#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"

namespace
{
    using CatalogTests::ProductKeys;
    using CatalogTests::ProductKeyPath;

    // "user|program|catalog", "none" when the folder is no installation, or
    // "fail|message|object" for a failure.
    std::string Locations ()
    {
        try
        {
            if (!GetInstallation ().found)
                return "none|" + GetProgramPath () + "|" + GetCatalogPath ();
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

    // Each case starts in a new process, where nothing is decided yet.
    // argv: result file, scenario, the folder the uninstaller runs from.
    int ReadLocations (int argc, char ** argv)
    {
        if (argc < 3)
            return 2;
        SetRunningFolderForTest (argv [2]);
        std::string result;
        if (std::strcmp (argv [1], "sticky") == 0)
        {
            // Decided on the per-machine key; a per-user key for the same folder
            // that shows up later, and the machine key's removal, change nothing.
            result = Locations ();
            ProductKeys::Set (HKEY_CURRENT_USER, "ProgramPath", argv [2]);
            ProductKeys::Set (HKEY_CURRENT_USER, "CatalogPath", "C:\\LateCatalog");
            TestKit::DeleteKeyTree (HKEY_LOCAL_MACHINE, ProductKeyPath);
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

        // The locations as a run of the uninstaller from that folder reads them.
        std::string InChild (char const * running, char const * scenario = "plain")
        {
            std::string resultFile = _folder / "result.txt";
            TestKit::WriteFile (resultFile, "");
            TestKit::ChildProcess child = TestKit::ChildProcess::Self (
                "read-locations", TestKit::Quote (resultFile) + " " + scenario + " " + TestKit::Quote (running));
            EXPECT_EQ (0u, child.ExitCode ());
            return TestKit::ReadFile (resultFile);
        }

        static void Set (HKEY hive, char const * name, char const * value) { ProductKeys::Set (hive, name, value); }

        ProductKeys _keys;
        TestKit::ScratchFolder _folder;
    };
}

TEST_F (ProductLocations, TheKeyThatNamesTheProgramsFolderIsChosen)
{
    struct Case
    {
        char const * name;
        char const * user;          // the per-user key's program folder; null: no value
        char const * running;       // where the uninstaller runs
        char const * expected;
    } const cases [] = {
        { "per-user installation", "C:\\User\\Vantrel", "C:\\User\\Vantrel",
          "HKCU|C:\\User\\Vantrel|C:\\User\\Catalog" },
        // Another folder in the user's hive, which any of the user's programs can write, is never followed.
        { "per-user key naming another folder", "C:\\User\\Vantrel", "C:\\Machine\\Vantrel",
          "HKLM|C:\\Machine\\Vantrel|C:\\Machine\\Catalog" },
        // Both name it: the machine's key, which only administrators can change.
        { "both keys naming it", "C:\\Machine\\Vantrel", "C:\\Machine\\Vantrel",
          "HKLM|C:\\Machine\\Vantrel|C:\\Machine\\Catalog" },
        { "program folder empty", "", "C:\\Machine\\Vantrel", "HKLM|C:\\Machine\\Vantrel|C:\\Machine\\Catalog" },
        { "only a catalog folder", nullptr, "C:\\Machine\\Vantrel",
          "HKLM|C:\\Machine\\Vantrel|C:\\Machine\\Catalog" },
        // Spellings of the same folder: letter case, a trailing separator, dot segments, forward slashes.
        { "spelled otherwise", "c:/user/VANTREL/", "C:\\User\\Vantrel", "HKCU|C:\\User\\Vantrel|C:\\User\\Catalog" },
        { "dot segments", "C:\\User\\x\\..\\Vantrel", "C:\\User\\Vantrel",
          "HKCU|C:\\User\\Vantrel|C:\\User\\Catalog" },
        // A relative folder depends on the current folder: it names nothing.
        { "relative program folder", "Vantrel", "C:\\User\\Other", "none|C:\\User\\Other|" },
        { "neither key naming it", "C:\\User\\Vantrel", "C:\\Elsewhere", "none|C:\\Elsewhere|" },
    };
    for (auto const & c : cases)
    {
        SCOPED_TRACE (c.name);
        CatalogTests::ClearProductKeys ();
        if (c.user != nullptr)
            Set (HKEY_CURRENT_USER, "ProgramPath", c.user);
        Set (HKEY_CURRENT_USER, "CatalogPath", "C:\\User\\Catalog");
        Set (HKEY_LOCAL_MACHINE, "ProgramPath", "C:\\Machine\\Vantrel");
        Set (HKEY_LOCAL_MACHINE, "CatalogPath", "C:\\Machine\\Catalog");
        // "none" gives no program folder at all: nothing of an installation
        // that is not this program's is ever touched.
        std::string expected = c.expected;
        if (expected.compare (0, 5, "none|") == 0)
            expected = "none||";
        EXPECT_EQ (expected, InChild (c.running));
    }
}

TEST_F (ProductLocations, TheOtherHivesCatalogFolderIsNeverTaken)
{
    Set (HKEY_CURRENT_USER, "CatalogPath", "C:\\User\\Catalog");
    Set (HKEY_LOCAL_MACHINE, "ProgramPath", "C:\\Machine\\Vantrel");
    EXPECT_EQ ("HKLM|C:\\Machine\\Vantrel|", InChild ("C:\\Machine\\Vantrel"));
    // Nor a relative one.
    Set (HKEY_LOCAL_MACHINE, "CatalogPath", "Catalog");
    EXPECT_EQ ("HKLM|C:\\Machine\\Vantrel|", InChild ("C:\\Machine\\Vantrel"));
}

TEST_F (ProductLocations, NoProductKeyAnywhereIsNoInstallation)
{
    EXPECT_EQ ("none||", InChild ("C:\\Machine\\Vantrel"));
}

TEST_F (ProductLocations, DecisionHoldsForTheRestOfTheProcess)
{
    Set (HKEY_LOCAL_MACHINE, "ProgramPath", "C:\\Machine\\Vantrel");
    EXPECT_EQ ("HKLM|C:\\Machine\\Vantrel|/HKLM|C:\\Machine\\Vantrel|", InChild ("C:\\Machine\\Vantrel", "sticky"));
}

TEST_F (ProductLocations, ValueOfAnotherTypeNamesNothing)
{
    DWORD number = 7;
    TestKit::SetValue (HKEY_CURRENT_USER, ProductKeyPath, "ProgramPath", REG_DWORD, &number, sizeof (number));
    Set (HKEY_CURRENT_USER, "CatalogPath", "C:\\User\\Catalog");
    Set (HKEY_LOCAL_MACHINE, "ProgramPath", "C:\\Machine\\Vantrel");
    EXPECT_EQ ("HKLM|C:\\Machine\\Vantrel|", InChild ("C:\\Machine\\Vantrel"));
}
