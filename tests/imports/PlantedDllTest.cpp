// A DLL planted beside Uninstall.exe under the name of a DLL that an earlier
// build imported (userenv.dll) never runs: neither in a user's start nor in
// clone mode. The planted DLL leaves a mark beside itself when loaded.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"
#include "support/ScratchKey.h"
#include "support/UninstallerTexts.h"
#include "support/WindowProbe.h"

namespace
{
    int const NoWaitButton = 1002;
    DWORD const Long = 60000;
    char const ProductKey [] = "Software\\Quorvance\\Vantrel";

    class PlantedDll : public ::testing::Test
    {
    protected:
        PlantedDll () : _folder ("planted-dll") {}
        void SetUp () override
        {
            std::string const bin = TestKit::ProgramFolder ();
            std::string const planted = bin.substr (0, bin.find_last_of ('\\')) + "\\planted\\userenv.dll";
            ASSERT_TRUE (::CopyFileA ((bin + "\\Uninstall.exe").c_str (), Uninstaller ().c_str (), FALSE));
            ASSERT_TRUE (::CopyFileA (planted.c_str (), (_folder / "userenv.dll").c_str (), FALSE)) << planted;
            // The folder is an installation: the uninstaller shows its dialog.
            TestKit::DeleteKeyTree (HKEY_CURRENT_USER, ProductKey);
            TestKit::SetStringValue (HKEY_CURRENT_USER, ProductKey, "ProgramPath", _folder.Path ().c_str ());
        }
        void TearDown () override { TestKit::DeleteKeyTree (HKEY_CURRENT_USER, ProductKey); }
        std::string Uninstaller () const { return _folder / "Uninstall.exe"; }
        std::string Mark () const { return _folder / "planted-dll-ran.txt"; }

        TestKit::ScratchFolder _folder;
    };
}

TEST_F (PlantedDll, NeverRunsInAUsersStart)
{
    // Started from its own folder, as Explorer starts it.
    TestKit::ChildProcess run (Uninstaller (), "", _folder.Path ());
    HWND dialog = TestKit::WaitForWindow (TestKit::UninstallerCaption, Long, "#32770", run.Id ());
    ASSERT_NE (nullptr, dialog) << "no confirmation dialog";
    EXPECT_FALSE (TestKit::PathExists (Mark ())) << TestKit::ReadFile (Mark ());
    ASSERT_TRUE (TestKit::PressButton (dialog, NoWaitButton));
    EXPECT_EQ (0u, run.ExitCode (Long));
    EXPECT_FALSE (TestKit::PathExists (Mark ())) << TestKit::ReadFile (Mark ());
}

TEST_F (PlantedDll, NeverRunsInCloneMode)
{
    // Started by hand with a folder: clone mode, which ends at once.
    TestKit::ChildProcess run (Uninstaller (), TestKit::Quote (_folder.Path ()), _folder.Path ());
    EXPECT_EQ (0u, run.ExitCode (Long));
    EXPECT_FALSE (TestKit::PathExists (Mark ())) << TestKit::ReadFile (Mark ());
    EXPECT_TRUE (TestKit::PathExists (Uninstaller ()));
}
