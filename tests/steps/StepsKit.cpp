/*
 * Helpers for the removal-step tests that set a machine up as an installed product leaves it. They
 * wipe the product's registry keys in both hives, write program and catalog files into given
 * folders, record those folders under the product key, and make real shell shortcuts.
 * ExpectRecorded then checks a RemovalRecord item by item against each expected kind, name, state
 * and error. SpecialFolder and MakeShortcut call the shell directly, and MakeShortcut needs COM
 * initialized on the calling thread, as a ComScope provides.
 */
#include "StepsKit.h"

#include <shlobj.h>

#include <gtest/gtest.h>
#include <shobjidl.h>

#include <stdexcept>
#include <vector>

#include "support/ScratchKey.h"
#include "uninstall/InstalledFiles.h"

namespace StepsKit
{
    void ClearProductRegistry ()
    {
        // Deleting the maker's key tree in each hive also removes ProductKey, which lies beneath
        // it.
        for (HKEY hive : { HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER })
            TestKit::DeleteKeyTree (hive, MakerKey);
        TestKit::DeleteKeyTree (HKEY_LOCAL_MACHINE, AppPathsEntry);
        TestKit::DeleteKeyTree (HKEY_LOCAL_MACHINE, UninstallEntry);
        // The header calls these other-tool entries beside the product's own canaries; clearing
        // them lets each test start without them.
        TestKit::DeleteKeyTree (HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\OtherTool.exe");
        TestKit::DeleteKeyTree (HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\OtherTool");
        // Deleting SccKey also takes SccInstalled, which is its subkey.
        TestKit::DeleteKeyTree (HKEY_LOCAL_MACHINE, SccKey);
    }

    std::string SpecialFolder (int csidl)
    {
        char buf [MAX_PATH] = {};
        // CSIDL_FLAG_CREATE creates the folder when it is missing; any failure throws instead of
        // returning an empty path.
        if (FAILED (::SHGetFolderPathA (nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, buf)))
            throw std::runtime_error ("no special folder");
        return buf;
    }

    // Saved outside the special folders and then moved in: a shortcut saved
    // straight into the Start menu or the desktop makes Wine start its menu
    // builder, which reads the file in the background and can make a deletion
    // of the test fail at random.
    void MakeShortcut (std::string const & linkPath, std::string const & target)
    {
        TestKit::MakeDirs (linkPath.substr (0, linkPath.find_last_of ('\\')));
        char temp [MAX_PATH] = {};
        ::GetTempPathA (MAX_PATH, temp);
        // The staging file has one fixed name in the temporary folder, and each call saves it
        // again and then moves it away.
        std::string staged = std::string (temp) + "vantrel-steps-staged.lnk";
        IShellLinkA * link = nullptr;
        // CoCreateInstance fails unless COM has been initialized on this thread.
        if (FAILED (::CoCreateInstance (CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                        reinterpret_cast<void **> (&link))))
            throw std::runtime_error ("no shell link object");
        link->SetPath (target.c_str ());
        IPersistFile * file = nullptr;
        // From here hr holds the first failure, either from QueryInterface or from Save.
        HRESULT hr = link->QueryInterface (IID_IPersistFile, reinterpret_cast<void **> (&file));
        if (SUCCEEDED (hr))
        {
            // One WCHAR per byte plus the terminator is enough, because an ANSI string never
            // converts to more wide characters than it has bytes.
            std::vector<WCHAR> wide (staged.size () + 1);
            ::MultiByteToWideChar (CP_ACP, 0, staged.c_str (), -1, wide.data (), static_cast<int> (wide.size ()));
            hr = file->Save (wide.data (), TRUE);
            // Both interfaces are released before the move, so the staged file is no longer held
            // open.
            file->Release ();
        }
        link->Release ();
        // MOVEFILE_REPLACE_EXISTING lets a shortcut already at linkPath be overwritten.
        if (FAILED (hr) || !::MoveFileExA (staged.c_str (), linkPath.c_str (), MOVEFILE_REPLACE_EXISTING))
            throw std::runtime_error ("cannot save shortcut " + linkPath);
    }

    void InstallProgramFiles (std::string const & programFolder)
    {
        // ProgramFolderFiles and each sub-folder's files list end with a null pointer, which stops
        // these loops.
        for (char const * const * name = ProgramFolderFiles; *name != nullptr; ++name)
            TestKit::WriteFile (programFolder + "\\" + *name);
        for (InstalledSubFolder const & sub : InstalledSubFolders)
        {
            for (char const * const * name = sub.files; *name != nullptr; ++name)
                TestKit::WriteFile (programFolder + "\\" + sub.name + "\\" + *name);
        }
    }

    void MakeCatalog (std::string const & catalogFolder)
    {
        TestKit::WriteFile (catalogFolder + "\\Database\\switch.bin");
        TestKit::WriteFile (catalogFolder + "\\Database\\data1.bin", "data", true);
        TestKit::WriteFile (catalogFolder + "\\Inbox\\note.snc");
        // Outbox and PublicInbox get no files, so they are created explicitly as empty folders.
        TestKit::MakeDirs (catalogFolder + "\\Outbox");
        TestKit::MakeDirs (catalogFolder + "\\PublicInbox");
    }

    void RecordLocations (HKEY hive, std::string const & programFolder, std::string const & catalogFolder)
    {
        // The hive is the caller's choice, so the same two values can be recorded per machine or
        // per user.
        TestKit::SetStringValue (hive, ProductKey, "ProgramPath", programFolder.c_str ());
        TestKit::SetStringValue (hive, ProductKey, "CatalogPath", catalogFolder.c_str ());
    }

    void ExpectRecorded (RemovalRecord const & record, std::vector<ExpectedItem> const & items)
    {
        for (ExpectedItem const & expected : items)
        {
            SCOPED_TRACE (expected.name);
            RemovalItem const * item = record.Find (expected.kind, expected.name);
            // ASSERT_NE returns from ExpectRecorded, so a missing item stops the checks of all
            // later items.
            ASSERT_NE (nullptr, item);
            // States are compared as text through StateName, so a mismatch prints both names.
            EXPECT_STREQ (StateName (expected.state), StateName (item->state));
            EXPECT_EQ (expected.error, item->error);
        }
    }

    DWORD Now ()
    {
        // The value wraps after about 49.7 days; unsigned subtraction of two readings still gives
        // the right interval.
        return ::GetTickCount ();
    }
}
