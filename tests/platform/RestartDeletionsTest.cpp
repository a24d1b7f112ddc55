// The system's list of deletions for the next restart, read as the program
// reads it, and the paths of this program's own comparisons.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/PathName.h"
#include "platform/RestartDeletions.h"
#include "support/ScratchFolder.h"
#include "support/ScratchKey.h"

namespace
{
    // The list's text as the system keeps it: strings ended by zeros.
    std::vector<wchar_t> List (std::vector<std::wstring> const & strings, bool closed = true)
    {
        // Each string is followed by its zero, and a closed list gets one more zero; {L"a", L""}
        // gives 'a', 0, 0, 0.
        std::vector<wchar_t> text;
        for (std::wstring const & s : strings)
        {
            text.insert (text.end (), s.begin (), s.end ());
            text.push_back (L'\0');
        }
        if (closed)
            text.push_back (L'\0');
        return text;
    }

    char const SessionManager [] = "System\\CurrentControlSet\\Control\\Session Manager";
    char const PendingValue [] = "PendingFileRenameOperations";

    void ClearPending ()
    {
        HKEY key = nullptr;
        if (::RegOpenKeyExA (HKEY_LOCAL_MACHINE, SessionManager, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS)
        {
            ::RegDeleteValueA (key, PendingValue);
            ::RegCloseKey (key);
        }
    }
}

TEST (RestartDeletions, PairsOfSourceAndTarget)
{
    // The text is read as source and target pairs, and only a pair with an empty target is a
    // deletion: in the rename case (x, !y) is skipped and (z, "") kept. An empty source ends the
    // list even when more follows.
    struct Case
    {
        char const * name;
        std::vector<wchar_t> text;
        std::vector<std::string> expected;
    } const cases [] = {
        { "deletions", List ({ L"\\??\\C:\\a\\b.txt", L"", L"\\??\\C:\\a", L"" }), { "C:\\a\\b.txt", "C:\\a" } },
        { "a rename is no deletion", List ({ L"\\??\\C:\\x", L"!\\??\\C:\\y", L"\\??\\C:\\z", L"" }), { "C:\\z" } },
        { "without the system's prefix", List ({ L"C:\\plain", L"" }), { "C:\\plain" } },
        { "the list ends at an empty source", List ({ L"\\??\\C:\\a", L"", L"", L"\\??\\C:\\after", L"" }), { "C:\\a" } },
        { "last target without its zero", List ({ L"\\??\\C:\\a", L"" }, false), { "C:\\a" } },
        { "empty", List ({}), {} },
    };
    for (Case const & c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (c.expected, ParseRestartDeletions (c.text.data (), c.text.size ()));
    }
    // A null text with length 0 gives an empty list.
    EXPECT_TRUE (ParseRestartDeletions (nullptr, 0).empty ());
}

TEST (RestartDeletions, RequestsOfThisProcessAreListed)
{
    ClearPending ();
    TestKit::ScratchFolder dir ("restart-deletions");
    std::string const file = dir / "Held File.txt";
    TestKit::WriteFile (file);
    // A null target with MOVEFILE_DELAY_UNTIL_REBOOT queues the file for deletion at the next
    // restart, which puts it in the list that PendingRestartDeletions reads.
    ASSERT_TRUE (::MoveFileExA (file.c_str (), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT));
    ::SetLastError (0xdeadbeef);
    // Reading the list must leave the last error at 0, not at the marker set above.
    std::vector<std::string> const pending = PendingRestartDeletions ();
    EXPECT_EQ (0u, ::GetLastError ());
    // The system's spelling may differ in letter case only.
    EXPECT_TRUE (IsListed (pending, file));
    std::string upper = file;
    ::CharUpperA (&upper [0]);
    EXPECT_TRUE (IsListed (pending, upper));
    // A file in the same folder that was never queued is not listed.
    EXPECT_FALSE (IsListed (pending, dir / "Other.txt"));
    ClearPending ();

    // A list of another type is no list.
    DWORD const junk = 1;
    // A REG_DWORD under the list's name counts as no list, and once the value is removed the list
    // is empty too.
    TestKit::SetValue (HKEY_LOCAL_MACHINE, SessionManager, PendingValue, REG_DWORD, &junk, sizeof (junk));
    EXPECT_TRUE (PendingRestartDeletions ().empty ());
    ClearPending ();
    EXPECT_TRUE (PendingRestartDeletions ().empty ());
}

TEST (PathNames, CanonicalFormsAndTheirComparison)
{
    TestKit::ScratchFolder dir ("path-names");
    TestKit::MakeDirs (dir / "Long Folder Name");
    // The canonical form is taken from the existing folder, and each case below must reduce to it.
    std::string const canonical = CanonicalPath ((dir / "Long Folder Name").c_str ());
    char shortName [MAX_PATH * 3] = "";
    // The short name of the same folder, which must canonicalize to the long form.
    ASSERT_NE (0u, ::GetShortPathNameA ((dir / "Long Folder Name").c_str (), shortName, sizeof (shortName)));
    // Trailing backslashes and ".." steps are removed and short names lengthened; a drive root
    // keeps its single backslash, and a path that does not exist still loses its trailing
    // backslash.
    struct Case
    {
        std::string path;
        std::string expected;
    } const cases [] = {
        { dir / "Long Folder Name\\", canonical },
        { dir / "Long Folder Name\\x\\..", canonical },
        { shortName, canonical },
        { "C:\\", "C:\\" },
        { "C:\\\\", "C:\\" },
        { "C:\\no such folder\\", "C:\\no such folder" },
    };
    for (Case const & c : cases)
        EXPECT_EQ (c.expected, CanonicalPath (c.path.c_str ())) << c.path;

    EXPECT_TRUE (IsSamePath ("C:\\Program Files\\Vantrel", "c:\\PROGRAM FILES\\vantrel"));
    // Letter case beyond ASCII, as the file system ignores it (this program's code page is 1252).
    ASSERT_EQ (1252u, ::GetACP ());
    EXPECT_TRUE (IsSamePath ("C:\\\xE9t\xE9", "C:\\\xC9T\xC9"));
    EXPECT_FALSE (IsSamePath ("C:\\Program Files\\Vantrel", "C:\\Program Files\\Vantrel2"));
    // IsSamePath does not drop a trailing backslash, so these two differ.
    EXPECT_FALSE (IsSamePath ("C:\\Program Files\\Vantrel", "C:\\Program Files\\Vantrel\\"));
    // Two empty paths never count as the same.
    EXPECT_FALSE (IsSamePath ("", ""));
}
