// The registry view of a per-machine installation: decided once per process,
// the view whose product key names the running program's folder. Each case
// runs in a new process, where nothing is decided yet.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "catalog/Installation.h"
#include "catalog/MachineView.h"
#include "catalog/ProductLocations.h"
#include "errors/Exception.h"
#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"

namespace
{
    // The vendor key is deleted whole, taking the product key beneath it.
    char const MakerKey [] = "Software\\Quorvance";
    char const ProductKeyPath [] = "Software\\Quorvance\\Vantrel";
    char const UninstallEntry [] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vantrel";
    REGSAM const Views [] = { KEY_WOW64_64KEY, KEY_WOW64_32KEY };

    void SetIn (REGSAM view, char const * path, char const * name, char const * value)
    {
        HKEY key = nullptr;
        ASSERT_EQ (ERROR_SUCCESS, ::RegCreateKeyExA (HKEY_LOCAL_MACHINE, path, 0, nullptr, 0,
                                                     KEY_ALL_ACCESS | view, nullptr, &key, nullptr));
        ASSERT_EQ (ERROR_SUCCESS, ::RegSetValueExA (key, name, 0, REG_SZ, reinterpret_cast<BYTE const *> (value),
                                                    static_cast<DWORD> (std::string (value).size () + 1)));
        ::RegCloseKey (key);
    }

    // RegDeleteTreeA with a null subkey empties the key of subkeys and values. RegDeleteKeyExA
    // then removes the key itself from that view, and a missing key is simply skipped.
    void DeleteIn (REGSAM view, char const * path)
    {
        HKEY key = nullptr;
        if (::RegOpenKeyExA (HKEY_LOCAL_MACHINE, path, 0, KEY_ALL_ACCESS | view, &key) == ERROR_SUCCESS)
        {
            ::RegDeleteTreeA (key, nullptr);
            ::RegCloseKey (key);
        }
        ::RegDeleteKeyExA (HKEY_LOCAL_MACHINE, path, view, 0);
    }

    // Clears both machine views, then the vendor key under HKEY_CURRENT_USER.
    void ClearBothViews ()
    {
        for (REGSAM view : Views)
        {
            DeleteIn (view, MakerKey);
            DeleteIn (view, UninstallEntry);
        }
        HKEY user = nullptr;
        if (::RegOpenKeyExA (HKEY_CURRENT_USER, "Software", 0, KEY_ALL_ACCESS, &user) == ERROR_SUCCESS)
        {
            ::RegDeleteTreeA (user, "Quorvance");
            ::RegCloseKey (user);
        }
    }

    // "32" or "64", then the program folder as read, or the failure's message.
    // argv: result file, the folder the uninstaller runs from.
    int ReadView (int argc, char ** argv)
    {
        // Exit 2 when arguments are missing. Otherwise the result is written and 0 returned, even
        // when reading the program path fails.
        if (argc < 2)
            return 2;
        // Set before the first GetMachineRegistryView call, since the view is decided from this
        // folder.
        SetRunningFolderForTest (argv [1]);
        std::string result = GetMachineRegistryView () == KEY_WOW64_32KEY ? "32" : "64";
        try
        {
            result += "|" + GetProgramPath ();
        }
        catch (Win::Exception const & e)
        {
            // A failure is reported as fail plus the exception's object name, so the parent can
            // compare it as text.
            result += std::string ("|fail ") + e.GetObjectName ();
        }
        TestKit::WriteFile (argv [0], result);
        return 0;
    }
    TestKit::ChildRegistration readView ("read-view", ReadView);

    class MachineView : public ::testing::Test
    {
    protected:
        MachineView () : _folder ("catalog-view") {}
        void SetUp () override { ClearBothViews (); }
        void TearDown () override { ClearBothViews (); }

        // The result file is emptied first, so a child that writes nothing leaves an empty result,
        // not an earlier case's. Both paths are quoted for the command line.
        std::string InChild (char const * running)
        {
            std::string const resultFile = _folder / "view.txt";
            TestKit::WriteFile (resultFile, "");
            TestKit::ChildProcess child =
                TestKit::ChildProcess::Self ("read-view", TestKit::Quote (resultFile) + " " + TestKit::Quote (running));
            EXPECT_EQ (0u, child.ExitCode ());
            return TestKit::ReadFile (resultFile);
        }

        TestKit::ScratchFolder _folder;
    };
}

TEST_F (MachineView, TheViewOfTheKeyThatNamesTheProgramsFolder)
{
    // Program folders, each named after the view whose product key holds it.
    char const * const View32 = "C:\\View32\\Vantrel";
    char const * const View64 = "C:\\View64\\Vantrel";
    struct Case
    {
        char const * name;
        bool product32;
        bool entry32;
        bool product64;
        char const * running;
        char const * expected;
    } const cases [] = {
        { "product key in the 32-bit view", true, false, false, View32, "32|C:\\View32\\Vantrel" },
        { "both keys in the 32-bit view", true, true, false, View32, "32|C:\\View32\\Vantrel" },
        // An entry that names no folder decides nothing: the 64-bit key names the program's.
        { "only the Uninstall entry in the 32-bit view", false, true, true, View64, "64|C:\\View64\\Vantrel" },
        { "everything in the 64-bit view", false, false, true, View64, "64|C:\\View64\\Vantrel" },
        // No installation: nothing is read, and nothing is removed.
        { "nothing anywhere", false, false, false, View64, "64|" },
        // Each view's key counts for its own folder.
        { "product keys in both views, run from the 32-bit one's", true, false, true, View32,
          "32|C:\\View32\\Vantrel" },
        { "product keys in both views, run from the 64-bit one's", true, false, true, View64,
          "64|C:\\View64\\Vantrel" },
    };
    for (Case const & c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case starts from empty registries and runs in a new child process.
        ClearBothViews ();
        if (c.product32)
            SetIn (KEY_WOW64_32KEY, ProductKeyPath, "ProgramPath", View32);
        if (c.entry32)
            SetIn (KEY_WOW64_32KEY, UninstallEntry, "DisplayName", "Vantrel");
        if (c.product64)
            SetIn (KEY_WOW64_64KEY, ProductKeyPath, "ProgramPath", View64);
        // With no key anywhere the view falls back to 64 and the program path is empty.
        EXPECT_EQ (c.expected, InChild (c.running));
    }
}
