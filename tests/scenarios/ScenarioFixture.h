#pragma once
// What the whole-uninstall tests share: the scenario fixture, which stages an
// installation, starts the real program, answers its dialog and boxes, and
// reads the machine state back item by item.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Stage.h"
#include "StageSystem.h"
#include "support/ChildProcess.h"
#include "support/RestartList.h"
#include "support/UninstallerTexts.h"
#include "support/WindowProbe.h"

namespace ScenarioKit
{
    using TestKit::CompletionText;
    using TestKit::ProjectsText;
    char const * const Caption = TestKit::UninstallerCaption;
    char const SystemUninstaller [] = "C:\\windows\\system32\\uninstaller.exe";
    int const YesRemoveButton = 1001;
    DWORD const Long = 60000;

    inline std::string InProgramFolder (char const * name)
    {
        return Stage::Join (Stage::GetLayout ().programFolder, name);
    }
    inline std::string InPrograms (char const * group, char const * name)
    {
        return Stage::Join (Stage::Join (Stage::GetLayout ().programs, group), name);
    }

    // What a report says, as comparable text: one line per item.
    inline std::vector<std::string> Lines (std::vector<Stage::Item> const & report)
    {
        std::vector<std::string> lines;
        for (Stage::Item const & item : report)
            lines.push_back (Stage::FormatItem (item));
        return lines;
    }

    inline bool IsPresent (std::vector<Stage::Item> const & report, std::string const & name)
    {
        Stage::Item const * item = Stage::FindItem (report, name);
        return item != nullptr && item->present;
    }

    // Runs a program and gives what it wrote to its standard output.
    inline std::string Capture (std::string commandLine)
    {
        SECURITY_ATTRIBUTES sa = {};
        sa.nLength = sizeof (sa);
        sa.bInheritHandle = TRUE;
        char temp [MAX_PATH + 1] = "";
        ::GetTempPathA (sizeof (temp), temp);
        std::string const file = std::string (temp) + "scenario-capture.txt";
        HANDLE out = ::CreateFileA (file.c_str (), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    &sa, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
        if (out == INVALID_HANDLE_VALUE)
            return "(cannot capture)";
        STARTUPINFOA si = {};
        si.cb = sizeof (si);
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdOutput = out;
        si.hStdError = out;
        si.hStdInput = nullptr;
        PROCESS_INFORMATION pi = {};
        std::string text;
        if (::CreateProcessA (nullptr, &commandLine [0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi))
        {
            ::WaitForSingleObject (pi.hProcess, Long);
            ::CloseHandle (pi.hThread);
            ::CloseHandle (pi.hProcess);
            DWORD size = ::GetFileSize (out, nullptr);
            text.resize (size);
            DWORD got = 0;
            ::SetFilePointer (out, 0, nullptr, FILE_BEGIN);
            if (size != 0)
                ::ReadFile (out, &text [0], size, &got, nullptr);
            text.resize (got);
        }
        ::CloseHandle (out);
        ::DeleteFileA (file.c_str ());
        return text;
    }

    inline std::string InstalledProgramsList ()
    {
        return Capture (std::string (SystemUninstaller) + " --list");
    }

    class Scenario : public testing::Test
    {
    protected:
        void SetUp () override
        {
            Stage::Clear ();
            TestKit::ClearPendingDeletions ();
        }
        void TearDown () override
        {
            Stage::Clear ();
            TestKit::ClearPendingDeletions ();
        }

        Stage::Options Standard () const
        {
            Stage::Options o;
            o.uninstaller = Stage::Join (TestKit::ProgramFolder (), "Uninstall.exe");
            o.fakeProgram = Stage::Join (TestKit::ProgramFolder (), "FakeProduct.exe");
            return o;
        }

        // The installed copy, started the way its Start-menu shortcut starts it.
        TestKit::ChildProcess StartInstalled () const
        {
            return TestKit::ChildProcess (InProgramFolder ("Uninstall.exe"), "");
        }
        // ... and the way Explorer's double-click starts it: in its own folder.
        TestKit::ChildProcess StartInProgramFolder () const
        {
            return TestKit::ChildProcess (InProgramFolder ("Uninstall.exe"), "", Stage::GetLayout ().programFolder);
        }

        // Presses "Yes, Remove Vantrel" in dialog 103; the moment of the press is kept.
        void Confirm (DWORD pid = 0)
        {
            HWND dialog = TestKit::WaitForWindow (Caption, Long, "#32770", pid);
            ASSERT_NE (nullptr, dialog) << "no confirmation dialog";
            ASSERT_NE (nullptr, ::GetDlgItem (dialog, YesRemoveButton)) << "the first window is not dialog 103";
            EXPECT_EQ ("Yes, Remove Vantrel", TestKit::ReadDialog (dialog).ButtonText (YesRemoveButton));
            _confirmedAt = ::GetTickCount ();
            ASSERT_TRUE (TestKit::PressButton (dialog, YesRemoveButton));
            ASSERT_TRUE (TestKit::WaitGone (dialog, Long));
        }

        void AnswerProjects (int answer, DWORD pid = 0)
        {
            TestKit::BoxAnswerer box (Caption, answer, Long, pid);
            ASSERT_TRUE (box.Result ().found) << "no projects question";
            EXPECT_EQ (ProjectsText, box.Result ().text);
            EXPECT_EQ (IDNO, box.Result ().defaultId);
        }

        // Answers the completion box; gives its text.
        std::string AnswerCompletion (DWORD pid = 0)
        {
            TestKit::BoxAnswerer box (Caption, IDOK, Long, pid);
            EXPECT_TRUE (box.Result ().found) << "no completion box; the windows of the process:\n"
                                              << TestKit::DescribeWindows (pid);
            _completedAt = ::GetTickCount ();
            return box.Result ().text;
        }

        void CloseCompletion (DWORD pid = 0) { EXPECT_EQ (CompletionText, AnswerCompletion (pid)); }

        // The clone removes Uninstall.exe and the program folder after the
        // uninstaller has ended, and the system then removes the clone's copy.
        void WaitForClone ()
        {
            std::string const exe = InProgramFolder ("Uninstall.exe");
            for (int i = 0; i < 600; ++i)
            {
                if (::GetFileAttributesA (exe.c_str ()) == INVALID_FILE_ATTRIBUTES && Stage::CloneCopies ().empty ())
                    return;
                ::Sleep (50);
            }
            ADD_FAILURE () << "the clone did not finish within 30 s";
        }

        // After a full run: every item of the product gone, the provider value
        // emptied, every foreign item (when staged) still there.
        void ExpectAllRemoved (std::vector<Stage::Item> const & after, bool canaries,
                               std::vector<std::string> const & except = {})
        {
            for (Stage::Item const & item : after)
            {
                bool excepted = false;
                for (std::string const & name : except)
                    excepted = excepted || ::lstrcmpiA (name.c_str (), item.name.c_str ()) == 0;
                if (excepted)
                    continue;
                switch (item.role)
                {
                case Stage::Role::Product:
                    EXPECT_FALSE (item.present) << "left behind: " << Stage::FormatItem (item);
                    break;
                case Stage::Role::Emptied:
                    // The registry view that was not staged into has nothing to empty.
                    if ((item.name.find ("\\Wow6432Node\\") != std::string::npos) != _staged32)
                        EXPECT_FALSE (item.present) << "written: " << Stage::FormatItem (item);
                    else
                        EXPECT_TRUE (item.present && item.value.empty ())
                            << "not emptied: " << Stage::FormatItem (item);
                    break;
                case Stage::Role::Canary:
                    // Staged ones are compared with the state before by the caller.
                    EXPECT_TRUE (canaries || !item.present) << "foreign item: " << Stage::FormatItem (item);
                    break;
                case Stage::Role::Other:
                    break;
                }
            }
            // The maker's key goes only when nothing else is left in it.
            EXPECT_EQ (canaries, IsPresent (after, "HKLM\\Software\\Quorvance") ||
                                     IsPresent (after, "HKLM\\Software\\Wow6432Node\\Quorvance") ||
                                     IsPresent (after, "HKCU\\Software\\Quorvance"));
        }

        // With foreign items staged: the foreign files keep the program folder and its
        // Help folder, another product's shortcut the maker's group.
        static std::vector<std::string> KeptByForeignItems ()
        {
            return { Stage::GetLayout ().programFolder, InProgramFolder ("Help"),
                     Stage::Join (Stage::GetLayout ().programs, Stage::MakerGroup) };
        }

        // Every foreign item that was there before is there afterwards, unchanged.
        static void ExpectCanariesKept (std::vector<Stage::Item> const & before, std::vector<Stage::Item> const & after)
        {
            for (Stage::Item const & was : before)
            {
                if (was.role != Stage::Role::Canary || !was.present)
                    continue;
                Stage::Item const * now = Stage::FindItem (after, was.name, was.kind.c_str ());
                ASSERT_NE (nullptr, now);
                EXPECT_TRUE (now->present) << "foreign item lost: " << Stage::FormatItem (was);
                EXPECT_EQ (was.value, now->value) << was.name;
            }
        }

        bool _staged32 = false;
        DWORD _confirmedAt = 0;
        DWORD _completedAt = 0;
    };
}
