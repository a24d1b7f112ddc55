/*
 * Exercises the registry wrappers: each key class is built from a parent, starting at a
 * RegistryRoot, and carries the full path that its errors report, while RegistryKeyCheck probes
 * without raising. The Registry fixture works under a per-test TestKit::ScratchKey in
 * HKEY_CURRENT_USER and checks results with raw TestKit helpers rather than with the classes under
 * test. An allocation hook lets one test make every allocation fail, to see that RegistryKeyCheck
 * lets the out-of-memory exception through. Later tests push the value and subkey iterators and
 * DeleteKeyContents with long names, large data, a deep tree and a key deleted during iteration.
 */
#include <windows.h>

#include <cstdlib>
#include <new>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/RegistryIter.h"
#include "platform/RegistryKey.h"
#include "errors/Exception.h"
#include "support/AllocationHook.h"
#include "support/CatchWin.h"
#include "support/ScratchKey.h"

namespace
{
    // While set, every allocation of this program fails the way it does in the
    // uninstaller's normal mode: the new-handler raises the out-of-memory exception.
    bool g_failAllocations = false;

    // Clears the failure flag before throwing, so allocations made while raising and handling the
    // exception succeed, then raises the out-of-memory text that the test expects.
    void OutOfMemoryHandler ()
    {
        g_failAllocations = false;
        throw Win::Exception ("Internal error: Out of memory");
    }
}

namespace
{
    // Refuses every request, whatever its size, while g_failAllocations is set; it is handed to
    // TestKit::InstalledAllocationHook at static initialization.
    bool AllowAllocation (std::size_t) { return !g_failAllocations; }
    TestKit::InstalledAllocationHook const hook (&AllowAllocation);
}

namespace
{
    class Registry : public ::testing::Test
    {
    protected:
        // Members are built in declaration order, so scratch comes before the key chain below it,
        // whose last link opens the same subkey as an ExistingRegistryKey.
        TestKit::ScratchKey scratch { "registry" };
        RegistryRoot root { HKEY_CURRENT_USER, "HKEY_CURRENT_USER" };
        ReadOnlyRegistryKey software { root, "Software" };
        ExistingRegistryKey tests { software, "VantrelTests" };
        ExistingRegistryKey key { tests, "registry" };

        std::string Sub (std::string const & rel) const { return scratch.Sub (rel); }
    };


    // One row per registry value, written raw with its exact byte size and then read back through
    // GetString.
    struct StringCase
    {
        char const * name;
        DWORD type;
        char const * data;
        DWORD size;
        char const * expected;   // null: the wrong-type failure
    };

    // Sizes count stored bytes: "abc\0def" with 8 is seven characters plus a terminator, and
    // GetString stops at the first zero, giving "abc"; size 3 stores "abc" with no terminator.
    // Every type other than REG_SZ, REG_EXPAND_SZ included, is refused.
    StringCase const stringCases [] = {
        { "plain", REG_SZ, "C:\\Vantrel", 11, "C:\\Vantrel" },
        { "noTerminator", REG_SZ, "abc", 3, "abc" },
        { "sizeZero", REG_SZ, "", 0, "" },
        { "terminatorOnly", REG_SZ, "", 1, "" },
        { "embeddedNul", REG_SZ, "abc\0def", 8, "abc" },
        { "expand", REG_EXPAND_SZ, "%TEMP%", 7, nullptr },
        { "dword", REG_DWORD, "\1\0\0\0", 4, nullptr },
        { "multi", REG_MULTI_SZ, "a\0b\0", 5, nullptr },
    };
}

TEST_F (Registry, KeysKnowTheirPath)
{
    EXPECT_EQ ("HKEY_CURRENT_USER\\Software\\VantrelTests\\registry", key.GetPath ());

    // The exception's object name is the full path of the key it tried to open: the parent's path
    // plus the subkey name.
    Win::Exception e = TestKit::CatchWin ([&] { ExistingRegistryKey missing (key, "missing"); });
    EXPECT_STREQ ("Registry operation failed - cannot open existing key.", e.GetText ());
    EXPECT_EQ ("HKEY_CURRENT_USER\\Software\\VantrelTests\\registry\\missing", std::string (e.GetObjectName ()));
    EXPECT_EQ (static_cast<DWORD> (ERROR_FILE_NOT_FOUND), e.GetError ());

    e = TestKit::CatchWin ([&] { ReadOnlyRegistryKey missing (key, "missing"); });
    EXPECT_STREQ ("Registry operation failed - cannot open read-only key.", e.GetText ());
    EXPECT_EQ ("HKEY_CURRENT_USER\\Software\\VantrelTests\\registry\\missing", std::string (e.GetObjectName ()));
}

TEST_F (Registry, CheckNeverThrows)
{
    ::SetLastError (0xdeadbeef);
    // A check on a missing key holds a null handle, and a check below it is missing too; neither
    // raises nor leaves a nonzero last error.
    RegistryKeyCheck missing (key, "missing");
    EXPECT_FALSE (missing.Exists ());
    EXPECT_EQ (nullptr, missing.GetHandle ());
    RegistryKeyCheck below (missing, "deeper");
    EXPECT_FALSE (below.Exists ());
    EXPECT_EQ (0u, ::GetLastError ());

    TestKit::CreateKey (HKEY_CURRENT_USER, Sub ("present"));
    RegistryKeyCheck present (key, "present");
    EXPECT_TRUE (present.Exists ());
}

TEST_F (Registry, CheckPassesOutOfMemoryOn)
{
    TestKit::CreateKey (HKEY_CURRENT_USER, Sub ("present"));
    // The previous handler is saved and restored below, and the flag is cleared on both paths, so
    // later tests allocate normally.
    std::new_handler previous = std::set_new_handler (&OutOfMemoryHandler);
    // Stays null if RegistryKeyCheck swallows the failure, which makes the final EXPECT_STREQ
    // fail.
    char const * text = nullptr;
    try
    {
        g_failAllocations = true;
        RegistryKeyCheck present (key, "present");
        g_failAllocations = false;
    }
    catch (Win::Exception const & e)
    {
        text = e.GetText ();
    }
    g_failAllocations = false;
    std::set_new_handler (previous);
    EXPECT_STREQ ("Internal error: Out of memory", text);
}

TEST_F (Registry, CreatedKeyCreatesWhatIsMissing)
{
    {
        CreatedRegistryKey created (key, "made");
        EXPECT_EQ ("HKEY_CURRENT_USER\\Software\\VantrelTests\\registry\\made", created.GetPath ());
    }
    // The key remains after the CreatedRegistryKey object is gone.
    EXPECT_TRUE (TestKit::KeyExists (HKEY_CURRENT_USER, Sub ("made")));
}

TEST_F (Registry, GetStringCases)
{
    for (StringCase const & c : stringCases)
        TestKit::SetValue (HKEY_CURRENT_USER, scratch.Path (), c.name, c.type, c.data, c.size);
    for (StringCase const & c : stringCases)
    {
        SCOPED_TRACE (c.name);
        if (c.expected != nullptr)
        {
            EXPECT_EQ (c.expected, key.GetString (c.name));
            continue;
        }
        // A wrong-type value raises with the value name as object name, not the key path.
        Win::Exception e = TestKit::CatchWin ([&] { key.GetString (c.name); });
        EXPECT_STREQ ("Registry operation failed. Wrong type of value.", e.GetText ());
        EXPECT_STREQ (c.name, e.GetObjectName ());
    }
    ::SetLastError (0xdeadbeef);
    // A missing value yields an empty string rather than raising.
    EXPECT_EQ ("", key.GetString ("missing"));
}

TEST_F (Registry, SetStringWritesTheTerminatorToo)
{
    key.SetString ("empty", "");
    DWORD type = 0;
    // An empty string is stored as one zero byte of type REG_SZ; "abc" is stored as four bytes,
    // terminator included.
    EXPECT_EQ (std::string (1, '\0'), TestKit::ReadValue (HKEY_CURRENT_USER, scratch.Path (), "empty", &type));
    EXPECT_EQ (static_cast<DWORD> (REG_SZ), type);
    EXPECT_TRUE (key.SetString ("text", "abc"));
    EXPECT_EQ (std::string ("abc", 4), TestKit::ReadValue (HKEY_CURRENT_USER, scratch.Path (), "text"));
}

TEST_F (Registry, SetStringOnAReadOnlyKey)
{
    ReadOnlyRegistryKey readOnly (tests, "registry");
    // With the third argument true the denied write returns false; with false it raises
    // ERROR_ACCESS_DENIED, naming the value.
    EXPECT_FALSE (readOnly.SetString ("v", "x", true));
    Win::Exception e = TestKit::CatchWin ([&] { readOnly.SetString ("v", "x", false); });
    EXPECT_STREQ ("Registry operation failed. Writing a string.", e.GetText ());
    EXPECT_STREQ ("v", e.GetObjectName ());
    EXPECT_EQ (static_cast<DWORD> (ERROR_ACCESS_DENIED), e.GetError ());
}

TEST_F (Registry, DeleteValueAndSubKey)
{
    TestKit::SetStringValue (HKEY_CURRENT_USER, scratch.Path (), "v", "x");
    key.DeleteValue ("v");
    EXPECT_FALSE (TestKit::ValueExists (HKEY_CURRENT_USER, scratch.Path (), "v"));
    // Deleting a value or subkey that is already gone does not raise.
    EXPECT_NO_THROW (key.DeleteValue ("v"));
    EXPECT_NO_THROW (key.DeleteSubKey ("missing"));

    TestKit::CreateKey (HKEY_CURRENT_USER, Sub ("parent\\child"));
    // DeleteSubKey does not remove a key that still has a subkey; DeleteKeyContents empties it
    // first.
    Win::Exception e = TestKit::CatchWin ([&] { key.DeleteSubKey ("parent"); });
    EXPECT_STREQ ("Registry operation failed - cannot delete subkey", e.GetText ());
    EXPECT_STREQ ("parent", e.GetObjectName ());
    EXPECT_NE (0u, e.GetError ());
    {
        // The parent handle is closed at the end of this scope, before its key is deleted.
        ExistingRegistryKey parent (key, "parent");
        DeleteKeyContents (parent);
    }
    key.DeleteSubKey ("parent");
    EXPECT_FALSE (TestKit::KeyExists (HKEY_CURRENT_USER, Sub ("parent")));
}

TEST_F (Registry, IsKeyEmpty)
{
    EXPECT_TRUE (IsKeyEmpty (key));
    TestKit::SetStringValue (HKEY_CURRENT_USER, scratch.Path (), "v", "x");
    EXPECT_FALSE (IsKeyEmpty (key));
    // With the value removed, a subkey alone still makes the key non-empty.
    key.DeleteValue ("v");
    TestKit::CreateKey (HKEY_CURRENT_USER, Sub ("sub"));
    EXPECT_FALSE (IsKeyEmpty (key));
}

TEST_F (Registry, IteratorsYieldEveryEntryOnce)
{
    // Data of 600 bytes, a 300-character value name and a 200-character key name must each come
    // through the iterators whole.
    std::string longData (600, 'd');
    TestKit::SetStringValue (HKEY_CURRENT_USER, scratch.Path (), "a", "1");
    TestKit::SetStringValue (HKEY_CURRENT_USER, scratch.Path (), "big", longData.c_str ());
    std::string longName (300, 'n');
    TestKit::SetStringValue (HKEY_CURRENT_USER, scratch.Path (), longName.c_str (), "2");
    std::set<std::string> values;
    for (RegistryValueIterator it (key.GetHandle ()); !it.AtEnd (); it.Advance ())
        values.insert (it.GetName ());
    EXPECT_EQ ((std::set<std::string> { "a", "big", longName }), values);

    std::string longKey (200, 'k');
    TestKit::CreateKey (HKEY_CURRENT_USER, Sub ("x"));
    TestKit::CreateKey (HKEY_CURRENT_USER, Sub (longKey));
    std::set<std::string> subkeys;
    for (RegistrySubkeyIterator it (key.GetHandle ()); !it.AtEnd (); it.Advance ())
        subkeys.insert (it.GetName ());
    EXPECT_EQ ((std::set<std::string> { "x", longKey }), subkeys);
}

TEST_F (Registry, DeleteKeyContentsClearsATree)
{
    std::string longName (200, 'L');
    // Four nested levels plus a sibling, each key with a default value and three named values,
    // then a long-named key, a long value name with large data, and a value on the scratch key
    // itself.
    char const * const paths [] = { "one", "one\\two", "one\\two\\three", "one\\two\\three\\four", "other" };
    for (char const * p : paths)
    {
        for (char const * v : { "", "v1", "v2", "v3" })
            TestKit::SetStringValue (HKEY_CURRENT_USER, Sub (p), v, "data");
    }
    TestKit::SetStringValue (HKEY_CURRENT_USER, Sub (longName + "\\inner"), "v", "x");
    std::string bigData (1000, 'b');
    TestKit::SetStringValue (HKEY_CURRENT_USER, Sub ("one"), (std::string (300, 'V')).c_str (), bigData.c_str ());
    TestKit::SetStringValue (HKEY_CURRENT_USER, scratch.Path (), "top", "x");

    DeleteKeyContents (key);
    EXPECT_TRUE (IsKeyEmpty (key));
    // The scratch key itself remains; only its values and subkeys are gone.
    EXPECT_TRUE (TestKit::KeyExists (HKEY_CURRENT_USER, scratch.Path ()));
    EXPECT_EQ (0, TestKit::CountSubkeys (HKEY_CURRENT_USER, scratch.Path ()));
    EXPECT_EQ (0, TestKit::CountValues (HKEY_CURRENT_USER, scratch.Path ()));
}

TEST_F (Registry, DeleteKeyContentsClearsTheDeepestTreeTheRegistryAllows)
{
    // The registry's limit is 512 levels; the scratch key already stands a few levels down.
    int levels = 0;
    HKEY parent = nullptr;
    ASSERT_EQ (ERROR_SUCCESS, ::RegOpenKeyExA (HKEY_CURRENT_USER, scratch.Path ().c_str (), 0, KEY_ALL_ACCESS, &parent));
    // Builds a chain of keys named "k" until creation fails or 512 are made, each with one value;
    // each parent handle is closed once its child is open.
    for (; levels < 512; ++levels)
    {
        HKEY child = nullptr;
        LONG result = ::RegCreateKeyExA (parent, "k", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr);
        if (result != ERROR_SUCCESS)
            break;
        ::RegSetValueExA (child, "v", 0, REG_SZ, reinterpret_cast<BYTE const *> ("x"), 2);
        ::RegCloseKey (parent);
        parent = child;
    }
    ::RegCloseKey (parent);
    int const scratchDepth = 4;    // HKEY_CURRENT_USER\Software\VantrelTests\registry
    // With the scratch key four levels down, at least 508 nested keys must have been created for
    // the test to reach the registry's depth.
    ASSERT_GE (levels, 512 - scratchDepth);

    DeleteKeyContents (key);
    EXPECT_TRUE (IsKeyEmpty (key));
    EXPECT_EQ (0, TestKit::CountSubkeys (HKEY_CURRENT_USER, scratch.Path ()));
}

TEST_F (Registry, IterationOfADeletedKeyEnds)
{
    for (char const * v : { "a", "b", "c" })
        TestKit::SetStringValue (HKEY_CURRENT_USER, Sub ("victim"), v, "x");
    for (char const * k : { "one", "two", "three" })
        TestKit::CreateKey (HKEY_CURRENT_USER, Sub ("victim\\") + k);
    ExistingRegistryKey victim (key, "victim");
    RegistryValueIterator values (victim.GetHandle ());
    RegistrySubkeyIterator subkeys (victim.GetHandle ());
    ASSERT_FALSE (values.AtEnd ());
    ASSERT_FALSE (subkeys.AtEnd ());

    TestKit::DeleteKeyTree (HKEY_CURRENT_USER, Sub ("victim"));
    ASSERT_FALSE (TestKit::KeyExists (HKEY_CURRENT_USER, Sub ("victim")));

    // The cap of 100 steps keeps a looping iterator from hanging the test; after deletion each
    // iterator may yield at most its three entries before ending.
    int steps = 0;
    for (; !values.AtEnd () && steps < 100; ++steps)
        values.Advance ();
    EXPECT_TRUE (values.AtEnd ());
    EXPECT_LE (steps, 3);
    steps = 0;
    for (; !subkeys.AtEnd () && steps < 100; ++steps)
        subkeys.Advance ();
    EXPECT_TRUE (subkeys.AtEnd ());
    EXPECT_LE (steps, 3);
}
