#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "StepsKit.h"
#include "errors/Exception.h"
#include "support/ScratchKey.h"
#include "uninstall/RegistryEntryKeys.h"
#include "uninstall/RemovalSteps.h"

using namespace TestKit;
using namespace StepsKit;

namespace
{
    char const Provider [] = "ProviderRegKey";
    char const ProviderName [] = "Quorvance Vantrel";

    class RegistryEntries : public ::testing::Test
    {
    protected:
        void SetUp () override { ClearProductRegistry (); }
        void TearDown () override { ClearProductRegistry (); }

        // What the installer writes into one hive: the product key with a nested
        // tree, the dispatcher key.
        static void MakeProductKeys (HKEY hive)
        {
            SetStringValue (hive, ProductKey, "ProgramPath", "C:\\Program Files\\Vantrel");
            SetStringValue (hive, ProductKey, "CatalogPath", "C:\\Vantrel Catalog");
            SetStringValue (hive, std::string (ProductKey) + "\\Options\\Window", "Left", "10");
            SetStringValue (hive, std::string (ProductKey) + "\\Options\\Window", "Top", "20");
            SetStringValue (hive, std::string (ProductKey) + "\\Options", "Editor", "notepad");
            SetStringValue (hive, "Software\\Quorvance\\Dispatcher", "Interval", "5");
            SetStringValue (hive, "Software\\Quorvance\\Dispatcher\\Mail", "Server", "mail");
        }
        static void MakeSystemEntries (char const * providerRegKey)
        {
            SetStringValue (HKEY_LOCAL_MACHINE, AppPathsEntry, "", "C:\\Program Files\\Vantrel\\Vantrel.exe");
            SetStringValue (HKEY_LOCAL_MACHINE, UninstallEntry, "UninstallString", "C:\\Program Files\\Vantrel\\Uninstall.exe");
            if (providerRegKey != nullptr)
                SetStringValue (HKEY_LOCAL_MACHINE, SccKey, Provider, providerRegKey);
            SetStringValue (HKEY_LOCAL_MACHINE, SccInstalled, ProviderName, ProductKey);
            SetStringValue (HKEY_LOCAL_MACHINE, SccInstalled, "Other Provider", "Software\\Other\\Scc");
        }
        static void ExpectSystemEntriesRemoved ()
        {
            EXPECT_FALSE (KeyExists (HKEY_LOCAL_MACHINE, AppPathsEntry));
            EXPECT_FALSE (KeyExists (HKEY_LOCAL_MACHINE, UninstallEntry));
            EXPECT_FALSE (ValueExists (HKEY_LOCAL_MACHINE, SccInstalled, ProviderName));
            EXPECT_TRUE (ValueExists (HKEY_LOCAL_MACHINE, SccInstalled, "Other Provider"));
        }
    };
}

TEST_F (RegistryEntries, PerMachineInstallation)
{
    MakeProductKeys (HKEY_LOCAL_MACHINE);
    MakeSystemEntries (ProductKey);
    ::SetLastError (0xdeadbeef);
    RemoveRegistryEntries ();
    EXPECT_FALSE (KeyExists (HKEY_LOCAL_MACHINE, MakerKey));
    ExpectSystemEntriesRemoved ();
    // Emptied, not deleted.
    DWORD type = 0;
    EXPECT_TRUE (ValueExists (HKEY_LOCAL_MACHINE, SccKey, Provider));
    EXPECT_EQ (std::string (1, '\0'), ReadValue (HKEY_LOCAL_MACHINE, SccKey, Provider, &type));
    EXPECT_EQ (static_cast<DWORD> (REG_SZ), type);
}

TEST_F (RegistryEntries, PerUserInstallation)
{
    MakeProductKeys (HKEY_CURRENT_USER);
    MakeSystemEntries (ProductKey);
    // The machine has the maker key, for another product, but not ours.
    SetStringValue (HKEY_LOCAL_MACHINE, "Software\\Quorvance\\Other", "x", "y");
    RemoveRegistryEntries ();
    EXPECT_FALSE (KeyExists (HKEY_CURRENT_USER, MakerKey));
    EXPECT_TRUE (KeyExists (HKEY_LOCAL_MACHINE, "Software\\Quorvance\\Other"));
    ExpectSystemEntriesRemoved ();
}

TEST_F (RegistryEntries, ProductKeyUnderNeitherHive)
{
    MakeSystemEntries (ProductKey);
    RemoveRegistryEntries ();
    ExpectSystemEntriesRemoved ();
    EXPECT_FALSE (KeyExists (HKEY_LOCAL_MACHINE, MakerKey));
    EXPECT_FALSE (KeyExists (HKEY_CURRENT_USER, MakerKey));

    // Missing App Paths and Uninstall entries: nothing left behind, nothing raised.
    RemoveSystemEntries ();
    EXPECT_FALSE (KeyExists (HKEY_LOCAL_MACHINE, AppPathsEntry));
    EXPECT_FALSE (KeyExists (HKEY_LOCAL_MACHINE, UninstallEntry));
}

TEST_F (RegistryEntries, BothHivesAndAMakerKeyThatStillHoldsSomething)
{
    MakeProductKeys (HKEY_LOCAL_MACHINE);
    MakeProductKeys (HKEY_CURRENT_USER);
    SetStringValue (HKEY_CURRENT_USER, MakerKey, "Licence", "1234");
    MakeSystemEntries (ProductKey);
    RemoveRegistryEntries ();
    EXPECT_FALSE (KeyExists (HKEY_LOCAL_MACHINE, MakerKey));
    EXPECT_FALSE (KeyExists (HKEY_CURRENT_USER, ProductKey));
    EXPECT_FALSE (KeyExists (HKEY_CURRENT_USER, "Software\\Quorvance\\Dispatcher"));
    EXPECT_EQ (0, CountSubkeys (HKEY_CURRENT_USER, MakerKey));
    EXPECT_EQ (1, CountValues (HKEY_CURRENT_USER, MakerKey));
    ExpectSystemEntriesRemoved ();
}

TEST_F (RegistryEntries, ProviderValueEmptiedOnlyWhenItMatchesExactly)
{
    struct Case { char const * before; char const * name; };
    Case const cases [] =
    {
        { "software\\quorvance\\vantrel", "letter case differs" },
        { "Software\\Quorvance\\Vantrel ", "trailing blank" },
        { "Software\\Other\\Scc", "another provider" },
        { "", "empty" },
    };
    for (Case const & c : cases)
    {
        SCOPED_TRACE (c.name);
        ClearProductRegistry ();
        MakeSystemEntries (c.before);
        RemoveRegistryEntries ();
        EXPECT_EQ (std::string (c.before) + '\0', ReadValue (HKEY_LOCAL_MACHINE, SccKey, Provider));
        ExpectSystemEntriesRemoved ();
    }
    SCOPED_TRACE ("missing");
    ClearProductRegistry ();
    MakeSystemEntries (nullptr);
    RemoveRegistryEntries ();
    EXPECT_FALSE (ValueExists (HKEY_LOCAL_MACHINE, SccKey, Provider));
    ExpectSystemEntriesRemoved ();
}

TEST_F (RegistryEntries, OtherFailuresStillEndTheStepSilently)
{
    // A provider value of the wrong type ends the step before the provider list.
    MakeSystemEntries (nullptr);
    SetValue (HKEY_LOCAL_MACHINE, SccKey, Provider, REG_EXPAND_SZ, "x", 2);
    RemoveRegistryEntries ();
    EXPECT_FALSE (KeyExists (HKEY_LOCAL_MACHINE, AppPathsEntry));
    EXPECT_TRUE (ValueExists (HKEY_LOCAL_MACHINE, SccInstalled, ProviderName));
    try
    {
        RemoveSystemEntries ();
        FAIL () << "no exception";
    }
    catch (Win::Exception e)
    {
        EXPECT_STREQ ("Registry operation failed. Wrong type of value.", e.GetText ());
        EXPECT_STREQ (Provider, e.GetObjectName ());
    }

    // No provider list: the last step fails with the key's path, nothing else is lost.
    ClearProductRegistry ();
    SetStringValue (HKEY_LOCAL_MACHINE, SccKey, Provider, ProductKey);
    try
    {
        RemoveSystemEntries ();
        FAIL () << "no exception";
    }
    catch (Win::Exception e)
    {
        EXPECT_STREQ ("Registry operation failed - cannot open existing key.", e.GetText ());
        EXPECT_STREQ ("HKEY_LOCAL_MACHINE\\Software\\SourceCodeControlProvider\\InstalledSCCProviders", e.GetObjectName ());
        EXPECT_EQ (static_cast<DWORD> (ERROR_FILE_NOT_FOUND), e.GetError ());
    }
    EXPECT_EQ (std::string (1, '\0'), ReadValue (HKEY_LOCAL_MACHINE, SccKey, Provider));
}
