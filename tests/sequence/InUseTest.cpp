// Files that another program holds open during a whole uninstall: the real
// Uninstall.exe in a staged installation, a second process holding one file
// without delete sharing, the completion box read back, the system's list of
// deletions for the next restart read back in order, and that restart run
// (wineboot -r in this prefix).
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/Links.h"
#include "support/CloneCopies.h"
#include "support/RestartList.h"
#include "support/ScratchFolder.h"
#include "support/ScratchKey.h"
#include "support/SystemReason.h"
#include "support/UninstallerTexts.h"
#include "support/WindowProbe.h"
#include "uninstall/InstalledFiles.h"

namespace
{
    char const MakerKey [] = "Software\\Quorvance";
    char const ProductKey [] = "Software\\Quorvance\\Vantrel";
    using TestKit::PendingProductDeletions;
    char const * const SessionManager = TestKit::SessionManagerKey;
    char const * const PendingValue = TestKit::PendingDeletionsValue;
    char const HolderReady [] = "VantrelTestsHolderReady";
    char const * const Caption = TestKit::UninstallerCaption;
    DWORD const Long = 60000;

    // Holds each file of argv open for reading, sharing reading and writing but not
    // deletion, as a program that has loaded or opened them does, until it is ended.
    int HoldFiles (int argc, char ** argv)
    {
        for (int i = 0; i < argc; ++i)
        {
            HANDLE file = ::CreateFileA (argv [i], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                         OPEN_EXISTING, 0, nullptr);
            if (file == INVALID_HANDLE_VALUE)
                return 3;
        }
        TestKit::ReadySignal::Raise (HolderReady);
        ::Sleep (INFINITE);
        return 0;
    }
    TestKit::ChildRegistration holdFiles ("hold-files", HoldFiles);

    bool WaitUntilGone (std::string const & path, DWORD ms)
    {
        for (DWORD waited = 0; waited < ms && TestKit::PathExists (path); waited += 100)
            ::Sleep (100);
        return !TestKit::PathExists (path);
    }

    std::string Lower (std::string text)
    {
        std::transform (text.begin (), text.end (), text.begin (),
                        [] (char c) { return static_cast<char> (::tolower (static_cast<unsigned char> (c))); });
        return text;
    }

    // The system's restart of this prefix: carries out the pending deletions.
    DWORD Restart ()
    {
        char system [MAX_PATH] = "";
        ::GetSystemDirectoryA (system, sizeof (system));
        TestKit::ChildProcess boot (std::string (system) + "\\wineboot.exe", "-r");
        return boot.ExitCode (Long);
    }

    class InUse : public ::testing::Test
    {
    protected:
        InUse ()
            : _root ("in-use"),
              _program (_root / "Vantrel"),
              _catalog (_root / "Catalog")
        {}

        void SetUp () override
        {
            Clear ();
            TestKit::MakeDirs (_program);
            ASSERT_TRUE (::CopyFileA ((TestKit::ProgramFolder () + "\\Uninstall.exe").c_str (),
                                      Uninstaller ().c_str (), FALSE));
            for (char const * const * name = ProgramFolderFiles; *name != nullptr; ++name)
            {
                if (std::string (*name) != UninstallerFileName)
                    TestKit::WriteFile (_program + "\\" + *name);
            }
            TestKit::WriteFile (Help (0));
            TestKit::WriteFile (Help (1));
            TestKit::WriteFile (_program + "\\" + ImagesFolderName + "\\" + ImageFiles [0]);
            TestKit::SetStringValue (HKEY_CURRENT_USER, ProductKey, "ProgramPath", _program.c_str ());
            TestKit::SetStringValue (HKEY_CURRENT_USER, ProductKey, "CatalogPath", _catalog.c_str ());
            TestKit::ChildProcess maker (TestKit::ProgramFolder () + "\\MakeCatalog.exe",
                                         "\"" + _catalog + "\" 0 1");
            ASSERT_EQ (0u, maker.ExitCode (Long));
        }

        void TearDown () override
        {
            _holder.reset ();
            Clear ();
        }

        void Clear ()
        {
            TestKit::ClearPendingDeletions ();
            TestKit::DeleteKeyTree (HKEY_CURRENT_USER, MakerKey);
            TestKit::WaitUntilNoCloneCopies (30000);
            TestKit::RemoveEmptyCloneFolders ();
            TestKit::RemoveTree (_program);
            TestKit::RemoveTree (_catalog);
        }

        std::string Uninstaller () const { return _program + "\\Uninstall.exe"; }
        std::string Help (int i) const { return _program + "\\" + HelpFolderName + "\\" + HelpFiles [i]; }

        // Another program opens the files and keeps them open until the test lets go.
        void Hold (std::vector<std::string> const & paths)
        {
            std::string args;
            for (std::string const & path : paths)
            {
                if (!TestKit::PathExists (path))
                    TestKit::WriteFile (path);
                args += (args.empty () ? "" : " ") + TestKit::Quote (path);
            }
            TestKit::ReadySignal ready (HolderReady);
            _holder.reset (new TestKit::ChildProcess (TestKit::ChildProcess::Self ("hold-files", args)));
            ASSERT_TRUE (ready.Wait (Long));
        }
        void LetGo () { _holder.reset (); }

        // Answers "Yes, Remove Vantrel" and gives the completion box's text;
        // the uninstaller has then ended and its clone has done its part: it
        // removed Uninstall.exe when the uninstall finished, and kept it otherwise.
        // A catalog left without its database is asked about: answered Yes.
        std::string Uninstall (bool finishes = true, bool catalogQuestion = false)
        {
            TestKit::ChildProcess app (Uninstaller (), "");
            HWND dlg = TestKit::WaitForWindow (Caption, Long, "#32770", app.Id ());
            if (dlg == nullptr || ::GetDlgItem (dlg, 1001) == nullptr)
                return "(no dialog)";
            TestKit::PressButton (dlg, 1001);
            if (!TestKit::WaitGone (dlg, Long))
                return "(dialog stays)";
            if (catalogQuestion)
            {
                TestKit::BoxAnswerer question (Caption, IDYES, Long, app.Id ());
                EXPECT_EQ (0u, question.Result ().text.find (TestKit::UnreadableCatalogText)) << question.Result ().text;
            }
            std::string text = "(no box)";
            {
                TestKit::BoxAnswerer answer (Caption, IDOK, Long, app.Id ());
                if (answer.Result ().found)
                    text = answer.Result ().text;
            }
            EXPECT_EQ (0u, app.ExitCode (Long));
            EXPECT_TRUE (TestKit::WaitUntilNoCloneCopies (Long));
            if (finishes)
                EXPECT_TRUE (WaitUntilGone (Uninstaller (), Long));
            else
                EXPECT_TRUE (TestKit::PathExists (Uninstaller ()));
            return text;
        }

        static std::string Completion (std::string const & line)
        {
            return std::string (TestKit::CompletionText) + (line.empty () ? "" : "\n\n" + line);
        }

        TestKit::ScratchFolder _root;
        std::string _program;
        std::string _catalog;
        std::unique_ptr<TestKit::ChildProcess> _holder;
    };

    // Each folder of the list comes after every file and folder inside it.
    void ExpectFilesBeforeTheirFolders (std::vector<std::string> const & deletions)
    {
        for (size_t i = 0; i < deletions.size (); ++i)
        {
            for (size_t j = i + 1; j < deletions.size (); ++j)
                EXPECT_NE (0u, deletions [j].find (deletions [i] + "\\"))
                    << deletions [j] << " is inside " << deletions [i] << ", which comes first";
        }
    }
}

TEST_F (InUse, NothingHeldLeavesTheBoxAndTheRestartAlone)
{
    EXPECT_EQ (Completion (""), Uninstall ());
    EXPECT_TRUE (PendingProductDeletions ().empty ());
    EXPECT_FALSE (TestKit::PathExists (_program));
    EXPECT_FALSE (TestKit::PathExists (_catalog));
}

struct HeldCase
{
    char const * name;
    // The held file, relative to the staged installation's folder.
    std::string (*held) (std::string const & program, std::string const & catalog);
    // The deletions asked for, in order, given the lower-case folders. Where the
    // shell's deletion of the catalog stops depends on the order in which the file
    // system lists it: then these must all be there, the catalog folder last, and
    // everything else inside it.
    std::vector<std::string> (*expected) (std::string const & program, std::string const & catalog);
    bool exact;
};

class InUseHeld : public InUse, public ::testing::WithParamInterface<HeldCase>
{
};

TEST_P (InUseHeld, IsLeftForTheRestartAndGoesThen)
{
    std::string const held = GetParam ().held (_program, _catalog);
    Hold ({ held });
    EXPECT_EQ (Completion (TestKit::InUseLine), Uninstall ());

    // The file stays until the restart; so do the folders that hold it.
    EXPECT_TRUE (TestKit::PathExists (held));
    std::vector<std::string> expected = GetParam ().expected (Lower (_program), Lower (_catalog));
    std::vector<std::string> pending = PendingProductDeletions ();
    if (GetParam ().exact)
    {
        EXPECT_EQ (expected, pending);
    }
    else
    {
        ASSERT_FALSE (pending.empty ());
        EXPECT_EQ (expected.back (), pending.back ());
        for (std::string const & item : expected)
            EXPECT_NE (pending.end (), std::find (pending.begin (), pending.end (), item)) << item;
        for (std::string const & item : pending)
            EXPECT_EQ (0u, item.find (expected.back ())) << item;
    }
    ExpectFilesBeforeTheirFolders (pending);
    // What was not held is gone already.
    EXPECT_FALSE (TestKit::PathExists (_program + "\\Vantrel.exe"));
    EXPECT_FALSE (TestKit::KeyExists (HKEY_CURRENT_USER, ProductKey));

    LetGo ();
    EXPECT_EQ (0u, Restart ());
    EXPECT_FALSE (TestKit::PathExists (held));
    EXPECT_FALSE (TestKit::PathExists (_program));
    EXPECT_FALSE (TestKit::PathExists (_catalog));
    EXPECT_TRUE (PendingProductDeletions ().empty ());
}

INSTANTIATE_TEST_SUITE_P (
    Files, InUseHeld,
    ::testing::Values (
        HeldCase { "ProgramFile",
                   [] (std::string const & p, std::string const &) { return p + "\\" + ProgramFolderFiles [4]; },
                   [] (std::string const & p, std::string const &) {
                       return std::vector<std::string> { p + "\\" + Lower (ProgramFolderFiles [4]), p };
                   },
                   true },
        HeldCase { "HelpPage",
                   [] (std::string const & p, std::string const &) {
                       return p + "\\" + HelpFolderName + "\\" + HelpFiles [1];
                   },
                   [] (std::string const & p, std::string const &) {
                       std::string help = p + "\\" + Lower (HelpFolderName);
                       return std::vector<std::string> { help + "\\" + Lower (HelpFiles [1]), help, p };
                   },
                   true },
        HeldCase { "CatalogFile",
                   [] (std::string const &, std::string const & c) { return c + "\\Inbox\\note.msg"; },
                   [] (std::string const &, std::string const & c) {
                       return std::vector<std::string> { c + "\\inbox\\note.msg", c + "\\inbox", c };
                   },
                   false }),
    [] (::testing::TestParamInfo<HeldCase> const & info) { return std::string (info.param.name); });

TEST_F (InUse, RefusedRequestNamesWhatRemainsAndKeepsTheUninstaller)
{
    // The system keeps its list as REG_MULTI_SZ and refuses to add to a value of
    // another type, as it refuses a user without administrator rights.
    DWORD const junk = 1;
    TestKit::SetValue (HKEY_LOCAL_MACHINE, SessionManager, PendingValue, REG_DWORD, &junk, sizeof (junk));
    std::string const held = _program + "\\" + ProgramFolderFiles [0];
    Hold ({ held });
    EXPECT_EQ (std::string (TestKit::NotCompletedText) + "\n" + TestKit::RemainderLine (held, ERROR_SHARING_VIOLATION) +
                   "\n" + _program + "\n\n" + TestKit::StaysListedLine,
               Uninstall (false));
    EXPECT_TRUE (TestKit::PathExists (held));
    DWORD type = 0;
    EXPECT_EQ (std::string (reinterpret_cast<char const *> (&junk), sizeof (junk)),
               TestKit::ReadValue (HKEY_LOCAL_MACHINE, SessionManager, PendingValue, &type));
    EXPECT_EQ (static_cast<DWORD> (REG_DWORD), type);
    // No Uninstall entry here: the product key is the installation's only
    // record, and stays for the next run.
    EXPECT_TRUE (TestKit::KeyExists (HKEY_CURRENT_USER, ProductKey));
    EXPECT_FALSE (TestKit::PathExists (_catalog));

    // Once the file is let go, the next run finishes.
    LetGo ();
    TestKit::ClearPendingDeletions ();
    EXPECT_EQ (Completion (""), Uninstall ());
    EXPECT_FALSE (TestKit::PathExists (_program));
    EXPECT_FALSE (TestKit::KeyExists (HKEY_CURRENT_USER, ProductKey));
}

TEST_F (InUse, RefusedRequestsNameEachItemOnALine)
{
    DWORD const junk = 1;
    TestKit::SetValue (HKEY_LOCAL_MACHINE, SessionManager, PendingValue, REG_DWORD, &junk, sizeof (junk));
    std::string const held = _program + "\\" + ProgramFolderFiles [0];
    Hold ({ held, _catalog + "\\Outbox\\note.msg" });
    std::string const text = Uninstall (false);
    std::string const head = std::string (TestKit::NotCompletedText) + "\n" +
                             TestKit::RemainderLine (held, ERROR_SHARING_VIOLATION) + "\n" + _catalog + "\n";
    EXPECT_EQ (head, text.substr (0, head.size ()));
    EXPECT_NE (std::string::npos, text.find ("\n" + _catalog + "\\Outbox\\note.msg"));
    std::string const tail = std::string ("\n\n") + TestKit::StaysListedLine;
    ASSERT_GE (text.size (), tail.size ());
    EXPECT_EQ (tail, text.substr (text.size () - tail.size ()));
    EXPECT_TRUE (TestKit::PathExists (_catalog + "\\Outbox\\note.msg"));
    // The catalog remains: the product key that records it stays.
    EXPECT_TRUE (TestKit::KeyExists (HKEY_CURRENT_USER, ProductKey));

    // The shell's deletion took the catalog's database before it stopped:
    // the next run asks before it removes what is left of it.
    LetGo ();
    TestKit::ClearPendingDeletions ();
    EXPECT_EQ (Completion (""), Uninstall (true, !TestKit::PathExists (_catalog + "\\Database\\switch.bin")));
    EXPECT_FALSE (TestKit::PathExists (_catalog));
    EXPECT_FALSE (TestKit::PathExists (_program));
}

// ---------------------------------------------------------------- folders that are not the catalog's

namespace
{
    // The deletions asked for at or below a folder (the list is in lower case).
    std::vector<std::string> PendingAtOrBelow (std::string const & folder)
    {
        std::string const lower = Lower (folder);
        std::vector<std::string> found;
        for (std::string const & item : TestKit::PendingDeletions ())
        {
            std::string const path = item.compare (0, 7, "rename:") == 0 ? item.substr (7) : item;
            if (path == lower || path.compare (0, lower.size () + 1, lower + "\\") == 0)
                found.push_back (item);
        }
        return found;
    }
}

// The registry names the shared desktop as the catalog, and a catalog is
// there: it is refused as a whole, now and at the next restart.
TEST_F (InUse, ProtectedFolderNamedAsTheCatalogLosesNothing)
{
    char desktopPath [MAX_PATH * 3] = "";
    ASSERT_EQ (S_OK, ::SHGetFolderPathA (nullptr, CSIDL_COMMON_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT,
                                         desktopPath));
    std::string const desktop = desktopPath;
    std::string const canary = desktop + "\\vantrel-tests-canary.txt";
    char const * const made [] = { "Database", "Inbox", "Outbox", "PublicInbox" };
    for (char const * name : made)
        ASSERT_FALSE (TestKit::PathExists (desktop + "\\" + name)) << "the shared desktop holds " << name;
    TestKit::WriteFile (canary, "canary");
    TestKit::ChildProcess maker (TestKit::ProgramFolder () + "\\MakeCatalog.exe", TestKit::Quote (desktop) + " 0 1");
    ASSERT_EQ (0u, maker.ExitCode (Long));
    TestKit::SetStringValue (HKEY_CURRENT_USER, ProductKey, "CatalogPath", desktop.c_str ());

    EXPECT_EQ (Completion (TestKit::NotRemovedLine + desktop + "."), Uninstall ());
    EXPECT_TRUE (PendingAtOrBelow (desktop).empty ()) << PendingAtOrBelow (desktop).front ();
    EXPECT_EQ (0u, Restart ());
    EXPECT_EQ ("canary", TestKit::ReadFile (canary));
    EXPECT_TRUE (TestKit::PathExists (desktop + "\\Database\\switch.bin"));
    EXPECT_TRUE (TestKit::IsDirectory (desktop));
    // The program folder went as usual.
    EXPECT_FALSE (TestKit::PathExists (_program));

    TestKit::RemoveTree (canary);
    for (char const * name : made)
        TestKit::RemoveTree (desktop + "\\" + name);
}

// A link inside the catalog (with and without a file held open there): what it
// points to loses nothing, now or at the next restart, and the link itself is
// never handed to the restart. (Wine cannot remove a link as itself, so here
// the link and the folders above it stay: the catalog remains, is named, and
// keeps the product listed with its uninstaller.)
class InUseLink : public InUse, public ::testing::WithParamInterface<bool>
{
};

TEST_P (InUseLink, WhatALinkInTheCatalogPointsToLosesNothing)
{
    TestKit::ScratchFolder foreign ("in-use-foreign");
    TestKit::WriteFile (foreign / "report.doc", "foreign");
    TestKit::WriteFile (foreign / "Sub\\notes.txt", "foreign");
    std::string const link = _catalog + "\\Inbox\\Shared";
    ASSERT_TRUE (TestKit::MakeFolderLink (link, foreign.Path ()));
    if (GetParam ())
        Hold ({ _catalog + "\\Outbox\\note.msg" });

    EXPECT_EQ (std::string (TestKit::NotCompletedText) + "\n" + _catalog + "\n\n" + TestKit::StaysListedLine + "\n\n" +
                   TestKit::InUseLine,
               Uninstall (false));
    EXPECT_EQ ("foreign", TestKit::ReadFile (foreign / "report.doc"));
    EXPECT_EQ ("foreign", TestKit::ReadFile (foreign / "Sub\\notes.txt"));
    EXPECT_TRUE (PendingAtOrBelow (foreign.Path ()).empty ()) << PendingAtOrBelow (foreign.Path ()).front ();
    EXPECT_TRUE (PendingAtOrBelow (link).empty ()) << PendingAtOrBelow (link).front ();
    EXPECT_FALSE (TestKit::PathExists (_program + "\\Vantrel.exe"));

    LetGo ();
    EXPECT_EQ (0u, Restart ());
    EXPECT_EQ ("foreign", TestKit::ReadFile (foreign / "report.doc"));
    EXPECT_EQ ("foreign", TestKit::ReadFile (foreign / "Sub\\notes.txt"));
    // The catalog's own files went at the restart; the link keeps its folders.
    EXPECT_FALSE (TestKit::PathExists (_catalog + "\\Database\\switch.bin"));
    EXPECT_FALSE (TestKit::PathExists (_catalog + "\\Outbox\\note.msg"));
    EXPECT_TRUE (TestKit::IsLink (link));
    TestKit::RemoveLink (link);
}

INSTANTIATE_TEST_SUITE_P (Catalog, InUseLink, ::testing::Bool (),
                          [] (::testing::TestParamInfo<bool> const & info) {
                              return std::string (info.param ? "WithAFileHeldOpen" : "NothingHeld");
                          });
