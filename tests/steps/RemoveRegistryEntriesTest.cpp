/*
 * Tests the registry removal step and, when the record shows nothing remaining, the Uninstall
 * entry removal. Together they must delete the product's keys under the machine and user hives,
 * the App Paths and Uninstall entries, and the product's line in the installed-provider list,
 * while other products' data stays. The fixture clears the product registry before and after each
 * test and points the running folder at the folder the product keys name. MakeProductKeys and
 * MakeSystemEntries seed the registry, RemoveAll runs the steps into _record, and each test then
 * checks both the registry and the record. A test that runs twice assigns a fresh RemovalRecord in
 * between, so the second record reflects only the second run.
 */
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "StepsKit.h"
#include "catalog/Installation.h"
#include "support/ScratchKey.h"
#include "uninstall/RemovalSteps.h"

using namespace TestKit;
using namespace StepsKit;

namespace
{
    // Value name under SccKey for the current provider. The step empties its data only when that
    // data equals ProductKey exactly.
    char const Provider [] = "ProviderRegKey";
    // Value name in the SccInstalled list that marks this product. It must go while the other
    // provider's entry stays.
    char const ProviderName [] = "Quorvance Vantrel";
    // Written as ProgramPath and set as the running folder, so the step treats the keys as the
    // ones of the installation it runs from.
    char const ProgramFolder [] = "C:\\Program Files\\Vantrel";

    class RegistryEntries : public ::testing::Test
    {
    protected:
        void SetUp () override
        {
            // Clearing first keeps keys left by an earlier failed test from changing this test's
            // outcome.
            ClearProductRegistry ();
            // As if the uninstaller ran from the folder the product keys name.
            SetRunningFolderForTest (ProgramFolder);
        }
        void TearDown () override
        {
            ClearProductRegistry ();
            // An empty running folder undoes the override, so later tests do not inherit it.
            SetRunningFolderForTest ("");
        }

        // The registry step and then, as the sequence does when nothing remains, the Uninstall entry.
        void RemoveAll ()
        {
            SetRunningFolderForTest (ProgramFolder);
            RemoveRegistryEntries (_record);
            // The Uninstall entry goes only when no item was left or kept. Otherwise the product
            // stays listed, which DeniedMachineEntriesDoNotStopTheOthers checks.
            if (!_record.HasRemainder ())
                RemoveUninstallEntry (_record);
        }
        // Finds the record's item of this kind and name. A missing item fails the test through
        // EXPECT_NE, with the name in the message, and then returns Kept.
        ItemState StateOf (ItemKind kind, std::string const & name) const
        {
            RemovalItem const * item = _record.Find (kind, name);
            EXPECT_NE (nullptr, item) << name;
            return item != nullptr ? item->state : ItemState::Kept;
        }

        // Each step appends to this record. HasRemainder on it decides whether RemoveAll also
        // removes the Uninstall entry.
        RemovalRecord _record;

        // What the installer writes into one hive: the product key with a nested
        // tree, the dispatcher key.
        static void MakeProductKeys (HKEY hive)
        {
            SetStringValue (hive, ProductKey, "ProgramPath", ProgramFolder);
            // The catalog lies outside the program folder, so a file left there is something only
            // this key can lead a later run to.
            SetStringValue (hive, ProductKey, "CatalogPath", "C:\\Vantrel Catalog");
            // The nested Options keys make the step delete a whole tree rather than one empty key.
            SetStringValue (hive, std::string (ProductKey) + "\\Options\\Window", "Left", "10");
            SetStringValue (hive, std::string (ProductKey) + "\\Options\\Window", "Top", "20");
            SetStringValue (hive, std::string (ProductKey) + "\\Options", "Editor", "notepad");
            // The dispatcher key sits beside ProductKey under MakerKey. The tests expect it gone
            // even in the cases where the product key is kept.
            SetStringValue (hive, "Software\\Quorvance\\Dispatcher", "Interval", "5");
            SetStringValue (hive, "Software\\Quorvance\\Dispatcher\\Mail", "Server", "mail");
        }
        // A null providerRegKey writes no SccKey value at all, which is the "missing" case of the
        // provider test.
        static void MakeSystemEntries (char const * providerRegKey)
        {
            SetStringValue (HKEY_LOCAL_MACHINE, AppPathsEntry, "", "C:\\Program Files\\Vantrel\\Vantrel.exe");
            SetStringValue (HKEY_LOCAL_MACHINE, UninstallEntry, "UninstallString",
                            "C:\\Program Files\\Vantrel\\Uninstall.exe");
            if (providerRegKey != nullptr)
                SetStringValue (HKEY_LOCAL_MACHINE, SccKey, Provider, providerRegKey);
            SetStringValue (HKEY_LOCAL_MACHINE, SccInstalled, ProviderName, ProductKey);
            // A second provider's entry in the same list. It must survive, showing that only the
            // product's named value is deleted.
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
    RemoveAll ();
    // With nothing else under it, the maker key itself goes, not just the product and dispatcher
    // keys.
    EXPECT_FALSE (KeyExists (HKEY_LOCAL_MACHINE, MakerKey));
    ExpectSystemEntriesRemoved ();
    // Emptied, not deleted.
    DWORD type = 0;
    // The provider value stays in place with REG_SZ type. ReadValue returns the stored bytes, so
    // an emptied string reads as one NUL.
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
    RemoveAll ();
    EXPECT_FALSE (KeyExists (HKEY_CURRENT_USER, MakerKey));
    EXPECT_TRUE (KeyExists (HKEY_LOCAL_MACHINE, "Software\\Quorvance\\Other"));
    ExpectSystemEntriesRemoved ();
}

TEST_F (RegistryEntries, ProductKeyUnderNeitherHive)
{
    // No product keys in either hive: the system entries must still go.
    MakeSystemEntries (ProductKey);
    RemoveAll ();
    ExpectSystemEntriesRemoved ();
    EXPECT_FALSE (KeyExists (HKEY_LOCAL_MACHINE, MakerKey));
    EXPECT_FALSE (KeyExists (HKEY_CURRENT_USER, MakerKey));

    // Missing App Paths and Uninstall entries: nothing left behind, nothing remains.
    _record = RemovalRecord ();
    RemoveAll ();
    EXPECT_FALSE (KeyExists (HKEY_LOCAL_MACHINE, AppPathsEntry));
    EXPECT_FALSE (KeyExists (HKEY_LOCAL_MACHINE, UninstallEntry));
    EXPECT_FALSE (_record.HasRemainder ());
    // Registry key items are named by the hive name, a backslash and the subkey path.
    EXPECT_EQ (ItemState::AlreadyAbsent, StateOf (ItemKind::RegistryKey, std::string ("HKEY_LOCAL_MACHINE\\") + UninstallEntry));
}

TEST_F (RegistryEntries, BothHivesAndAMakerKeyThatStillHoldsSomething)
{
    MakeProductKeys (HKEY_LOCAL_MACHINE);
    MakeProductKeys (HKEY_CURRENT_USER);
    // The user's maker key also holds a Licence value. The product and dispatcher subkeys go, but
    // the maker key stays with that one value. The machine's maker key holds nothing else and
    // goes.
    SetStringValue (HKEY_CURRENT_USER, MakerKey, "Licence", "1234");
    MakeSystemEntries (ProductKey);
    RemoveAll ();
    EXPECT_FALSE (KeyExists (HKEY_LOCAL_MACHINE, MakerKey));
    EXPECT_FALSE (KeyExists (HKEY_CURRENT_USER, ProductKey));
    EXPECT_FALSE (KeyExists (HKEY_CURRENT_USER, "Software\\Quorvance\\Dispatcher"));
    EXPECT_EQ (0, CountSubkeys (HKEY_CURRENT_USER, MakerKey));
    EXPECT_EQ (1, CountValues (HKEY_CURRENT_USER, MakerKey));
    ExpectSystemEntriesRemoved ();
}

TEST_F (RegistryEntries, ProviderValueEmptiedOnlyWhenItMatchesExactly)
{
    // Letter case, a trailing blank, another provider's key and an empty string all fail the exact
    // comparison, so the value keeps its data.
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
        // Each case starts cleared because the previous case's RemoveAll already removed the
        // system entries.
        ClearProductRegistry ();
        MakeSystemEntries (c.before);
        RemoveAll ();
        // REG_SZ data is stored with its terminating NUL, so the expected bytes are the original
        // text plus one NUL.
        EXPECT_EQ (std::string (c.before) + '\0', ReadValue (HKEY_LOCAL_MACHINE, SccKey, Provider));
        ExpectSystemEntriesRemoved ();
    }
    SCOPED_TRACE ("missing");
    ClearProductRegistry ();
    // With no provider value present, the step must not create one.
    MakeSystemEntries (nullptr);
    RemoveAll ();
    EXPECT_FALSE (ValueExists (HKEY_LOCAL_MACHINE, SccKey, Provider));
    ExpectSystemEntriesRemoved ();
}

TEST_F (RegistryEntries, EachEntryOnItsOwn)
{
    // A provider value of another type names no product: it is left alone, and
    // the provider list is cleaned all the same.
    MakeSystemEntries (nullptr);
    // Two bytes, "x" and its NUL, typed REG_EXPAND_SZ. The step acts only on REG_SZ data, so this
    // value survives with its type.
    SetValue (HKEY_LOCAL_MACHINE, SccKey, Provider, REG_EXPAND_SZ, "x", 2);
    ::SetLastError (0xdeadbeef);
    RemoveAll ();
    // The nonzero last error set just before must read zero after the steps, even though some
    // lookups find nothing.
    EXPECT_EQ (0u, ::GetLastError ());
    EXPECT_FALSE (KeyExists (HKEY_LOCAL_MACHINE, AppPathsEntry));
    EXPECT_FALSE (ValueExists (HKEY_LOCAL_MACHINE, SccInstalled, ProviderName));
    DWORD type = 0;
    EXPECT_EQ (std::string ("x", 2), ReadValue (HKEY_LOCAL_MACHINE, SccKey, Provider, &type));
    EXPECT_EQ (static_cast<DWORD> (REG_EXPAND_SZ), type);
    EXPECT_FALSE (_record.HasRemainder ());

    // No provider list at all: nothing to delete there, nothing else is lost.
    ClearProductRegistry ();
    MakeProductKeys (HKEY_CURRENT_USER);
    // Only the provider value and the user keys exist, so the SccInstalled list key is missing
    // entirely.
    SetStringValue (HKEY_LOCAL_MACHINE, SccKey, Provider, ProductKey);
    _record = RemovalRecord ();
    RemoveAll ();
    EXPECT_EQ (std::string (1, '\0'), ReadValue (HKEY_LOCAL_MACHINE, SccKey, Provider));
    EXPECT_FALSE (KeyExists (HKEY_CURRENT_USER, MakerKey));
    EXPECT_FALSE (_record.HasRemainder ());
    // Value items are named by the key path followed by the value name in brackets. A missing list
    // counts as AlreadyAbsent, not as a failure.
    EXPECT_EQ (ItemState::AlreadyAbsent,
               StateOf (ItemKind::RegistryValue,
                        "HKEY_LOCAL_MACHINE\\Software\\SourceCodeControlProvider\\InstalledSCCProviders [Quorvance Vantrel]"));
}

TEST_F (RegistryEntries, DeniedMachineEntriesDoNotStopTheOthers)
{
    // A per-user installation run by a user who may not change the machine's keys.
    MakeProductKeys (HKEY_CURRENT_USER);
    MakeProductKeys (HKEY_LOCAL_MACHINE);
    MakeSystemEntries (ProductKey);
    {
        // While these guards live, writes to the machine's product key and App Paths entry fail
        // with ERROR_ACCESS_DENIED. The inner block ends them before the second run.
        WriteDeniedKey product (HKEY_LOCAL_MACHINE, ProductKey);
        WriteDeniedKey appPaths (HKEY_LOCAL_MACHINE, AppPathsEntry);
        ::SetLastError (0xdeadbeef);
        RemoveAll ();
        EXPECT_EQ (0u, ::GetLastError ());
    }
    // Denied keys are recorded as Left with their error. The other machine key, the user key and
    // the list value are still Removed: one failure does not stop the rest.
    ExpectRecorded (_record, {
        { ItemKind::RegistryKey, std::string ("HKEY_LOCAL_MACHINE\\") + AppPathsEntry, ItemState::Left,
          ERROR_ACCESS_DENIED },
        { ItemKind::RegistryKey, std::string ("HKEY_LOCAL_MACHINE\\") + ProductKey, ItemState::Left,
          ERROR_ACCESS_DENIED },
        { ItemKind::RegistryKey, "HKEY_LOCAL_MACHINE\\Software\\Quorvance\\Dispatcher", ItemState::Removed, 0 },
        { ItemKind::RegistryKey, std::string ("HKEY_CURRENT_USER\\") + ProductKey, ItemState::Removed, 0 },
        { ItemKind::RegistryValue, std::string ("HKEY_LOCAL_MACHINE\\") + SccInstalled + " [Quorvance Vantrel]",
          ItemState::Removed, 0 },
    });
    // The user's hive is cleaned; the machine's denied keys stay, and with
    // them the Uninstall entry: the product stays listed until it is finished.
    EXPECT_FALSE (KeyExists (HKEY_CURRENT_USER, MakerKey));
    EXPECT_TRUE (KeyExists (HKEY_LOCAL_MACHINE, ProductKey));
    EXPECT_TRUE (KeyExists (HKEY_LOCAL_MACHINE, AppPathsEntry));
    // Left items count as a remainder, so RemoveAll skips the Uninstall entry and the product
    // stays listed.
    EXPECT_TRUE (KeyExists (HKEY_LOCAL_MACHINE, UninstallEntry));
    EXPECT_FALSE (ValueExists (HKEY_LOCAL_MACHINE, SccInstalled, ProviderName));

    // Once allowed, the next run finishes.
    _record = RemovalRecord ();
    RemoveAll ();
    EXPECT_FALSE (_record.HasRemainder ());
    EXPECT_FALSE (KeyExists (HKEY_LOCAL_MACHINE, MakerKey));
    EXPECT_FALSE (KeyExists (HKEY_LOCAL_MACHINE, AppPathsEntry));
    EXPECT_FALSE (KeyExists (HKEY_LOCAL_MACHINE, UninstallEntry));
}

TEST_F (RegistryEntries, ProductKeyStaysWhileALaterRunNeedsIt)
{
    struct Case
    {
        char const * name;
        bool entry;             // the Uninstall entry names the program folder
        char const * left;      // what the file step could not remove
        // Whether the user's product key must survive this run.
        bool kept;
    } const cases [] = {
        // It records where the catalog is.
        { "catalog remains", true, "C:\\Vantrel Catalog\\Inbox\\note.msg", true },
        // Without an Uninstall entry it is the only record of the installation.
        { "file remains, no entry", false, "C:\\Program Files\\Vantrel\\Vantrel.exe", true },
        // The entry names the folder: a later run finds the installation by it.
        { "file remains, entry", true, "C:\\Program Files\\Vantrel\\Vantrel.exe", false },
        { "nothing remains, no entry", false, nullptr, false },
    };
    for (Case const & c : cases)
    {
        SCOPED_TRACE (c.name);
        ClearProductRegistry ();
        MakeProductKeys (HKEY_CURRENT_USER);
        if (c.entry)
            MakeSystemEntries (ProductKey);
        _record = RemovalRecord ();
        // The file step's outcome is placed in the record before the registry step runs, just as
        // the removal sequence would have left it.
        if (c.left != nullptr)
            _record.Add (ItemKind::File, c.left, ItemState::Left, ERROR_SHARING_VIOLATION);
        RemoveAll ();
        EXPECT_EQ (c.kept, KeyExists (HKEY_CURRENT_USER, ProductKey));
        // A kept key is recorded as Kept, not Left, yet the checks above still see no Uninstall
        // entry removed only when a remainder exists.
        EXPECT_EQ (c.kept ? ItemState::Kept : ItemState::Removed,
                   StateOf (ItemKind::RegistryKey, std::string ("HKEY_CURRENT_USER\\") + ProductKey));
        // The dispatcher's key records nothing a later run needs.
        EXPECT_FALSE (KeyExists (HKEY_CURRENT_USER, "Software\\Quorvance\\Dispatcher"));
    }
}
