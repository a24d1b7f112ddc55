// Key chains in one registry view: every link of a chain is opened, created
// and deleted in the view of its root, and never touches the other view.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/RegistryKey.h"

namespace
{
    // Path below HKEY_LOCAL_MACHINE that is used in both the 32-bit and the 64-bit view.
    char const ScratchPath [] = "Software\\VantrelTests\\view";
    REGSAM const Views [] = { KEY_WOW64_64KEY, KEY_WOW64_32KEY };

    // Gives the opposite view flag: the 32-bit flag maps to the 64-bit one, anything else to the
    // 32-bit one.
    REGSAM Other (REGSAM view) { return view == KEY_WOW64_32KEY ? KEY_WOW64_64KEY : KEY_WOW64_32KEY; }

    // Probes one view only by adding the view flag to the access mask; any open failure counts as
    // absent.
    bool ExistsIn (REGSAM view, std::string const & path)
    {
        HKEY key = nullptr;
        if (::RegOpenKeyExA (HKEY_LOCAL_MACHINE, path.c_str (), 0, KEY_READ | view, &key) != ERROR_SUCCESS)
            return false;
        ::RegCloseKey (key);
        return true;
    }

    void CreateIn (REGSAM view, std::string const & path)
    {
        HKEY key = nullptr;
        ASSERT_EQ (ERROR_SUCCESS, ::RegCreateKeyExA (HKEY_LOCAL_MACHINE, path.c_str (), 0, nullptr, 0,
                                                     KEY_ALL_ACCESS | view, nullptr, &key, nullptr));
        ::RegCloseKey (key);
    }

    // Removes the test tree in the given view: RegDeleteTreeA empties the key, then
    // RegDeleteKeyExA with the view flag deletes the key itself.
    void ClearIn (REGSAM view)
    {
        HKEY key = nullptr;
        if (::RegOpenKeyExA (HKEY_LOCAL_MACHINE, "Software\\VantrelTests", 0, KEY_ALL_ACCESS | view, &key) ==
            ERROR_SUCCESS)
        {
            ::RegDeleteTreeA (key, nullptr);
            ::RegCloseKey (key);
        }
        ::RegDeleteKeyExA (HKEY_LOCAL_MACHINE, "Software\\VantrelTests", view, 0);
    }

    class RegistryView : public ::testing::TestWithParam<REGSAM>
    {
    protected:
        void SetUp () override
        {
            for (REGSAM v : Views)
                ClearIn (v);
        }
        // Clears both views again so nothing is left for the next parameter or test.
        void TearDown () override { SetUp (); }
    };
}

TEST_P (RegistryView, CreatedKeyLandsInTheRootsViewOnly)
{
    REGSAM const view = GetParam ();
    {
        RegistryRoot root (HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", view);
        ExistingRegistryKey software (root, "Software");
        CreatedRegistryKey tests (software, "VantrelTests");
        CreatedRegistryKey scratch (tests, "view");
        // The view given to the root reaches every link of the chain.
        EXPECT_EQ (view, scratch.GetView ());
        EXPECT_EQ ("HKEY_LOCAL_MACHINE\\Software\\VantrelTests\\view", scratch.GetPath ());
    }
    EXPECT_TRUE (ExistsIn (view, ScratchPath));
    EXPECT_FALSE (ExistsIn (Other (view), ScratchPath));
}

TEST_P (RegistryView, TreeRemovedFromTheRootsViewOnly)
{
    REGSAM const view = GetParam ();
    // Both views get the same tree, so the checks below show that deleting in one view leaves the
    // other intact.
    for (REGSAM v : Views)
    {
        CreateIn (v, std::string (ScratchPath) + "\\Options\\Merge");
        CreateIn (v, std::string (ScratchPath) + "\\Email");
    }
    {
        RegistryRoot root (HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", view);
        ExistingRegistryKey software (root, "Software");
        ExistingRegistryKey tests (software, "VantrelTests");
        ExistingRegistryKey scratch (tests, "view");
        DeleteKeyContents (scratch);
        tests.DeleteSubKey ("view");
    }
    EXPECT_FALSE (ExistsIn (view, ScratchPath));
    EXPECT_TRUE (ExistsIn (Other (view), std::string (ScratchPath) + "\\Options\\Merge"));
    EXPECT_TRUE (ExistsIn (Other (view), std::string (ScratchPath) + "\\Email"));
}

TEST (RegistryViewDefault, RootWithoutViewOpensThisProgramsOwn)
{
    RegistryRoot root (HKEY_CURRENT_USER, "HKEY_CURRENT_USER");
    ReadOnlyRegistryKey software (root, "Software");
    // A root without a view gives links whose view is 0, so no view flag is added.
    EXPECT_EQ (0u, software.GetView ());
}

INSTANTIATE_TEST_SUITE_P (Views, RegistryView, ::testing::Values (KEY_WOW64_64KEY, KEY_WOW64_32KEY),
                          [] (::testing::TestParamInfo<REGSAM> const & info) {
                              // Names the instances View32 and View64 in the test output.
                              return std::string (info.param == KEY_WOW64_32KEY ? "View32" : "View64");
                          });
