// Under a UTF-8 ANSI code page a character takes up to three bytes: paths and
// names that the system accepts, of up to MAX_PATH characters, go through the
// platform layer whole even where they are far longer than MAX_PATH bytes.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/DeletionTarget.h"
#include "platform/FileIter.h"
#include "platform/Folder.h"
#include "platform/RegistryIter.h"
#include "platform/RegistryKey.h"
#include "platform/ShellFolder.h"
#include "platform/ShellLink.h"
#include "platform/TempPath.h"
#include "support/ScratchFolder.h"
#include "support/ScratchKey.h"

namespace
{
    char const Word [] = "\xE8\xAA\x9E";     // U+8A9E, three bytes in UTF-8

    // Concatenates n copies of text; Repeat (Word, 80) is 240 bytes and 80 characters.
    std::string Repeat (char const * text, int n)
    {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += text;
        return s;
    }

    // Converts UTF-8 to UTF-16: one wide unit per byte plus a terminator is always enough. The
    // count from MultiByteToWideChar with -1 includes the terminator, so it is dropped, and a
    // failed conversion (0) gives an empty string.
    std::wstring Wide (std::string const & utf8)
    {
        std::wstring w (utf8.size () + 1, L'\0');
        int n = ::MultiByteToWideChar (CP_UTF8, 0, utf8.c_str (), -1, &w [0], static_cast<int> (w.size ()));
        w.resize (n > 0 ? n - 1 : 0);
        return w;
    }

    class Utf8Paths : public ::testing::Test
    {
    protected:
        // The folder and file names are each 80 characters (240 bytes), the file with ".txt"
        // added; SetUp creates them on disk.
        Utf8Paths ()
            : _scratch ("utf8-paths"),
              _folder (_scratch / Repeat (Word, 80)),
              _file (Repeat (Word, 80) + ".txt")
        {}
        void SetUp () override
        {
            // The checks sit in SetUp, where ASSERT can stop the test, and require the process's
            // ANSI code page to be UTF-8.
            ASSERT_EQ (static_cast<UINT> (CP_UTF8), ::GetACP ());
            TestKit::WriteFile (_folder + "\\" + _file);
            // Far beyond MAX_PATH bytes, within MAX_PATH characters; each name
            // within the 255 bytes that a Linux file system allows under Wine.
            ASSERT_GT ((_folder + "\\" + _file).size (), 2u * MAX_PATH);
            // Counted in UTF-16 units, the same path stays shorter than MAX_PATH.
            ASSERT_LT (Wide (_folder + "\\" + _file).size (), static_cast<std::size_t> (MAX_PATH));
            ASSERT_TRUE (TestKit::PathExists (_folder + "\\" + _file));
        }

        TestKit::ScratchFolder _scratch;
        std::string _folder;
        std::string _file;
    };
}

TEST_F (Utf8Paths, ListingsGiveLongNamesWhole)
{
    FilePath folder (_folder);
    std::set<std::string> files;
    for (FileIter it (folder.GetAllFilesPath ()); !it.AtEnd (); it.Advance ())
        files.insert (it.GetName ());
    // The only file comes back as one 244-byte name, not cut at any byte limit.
    EXPECT_EQ (std::set<std::string> { _file }, files);

    FilePath scratch (_scratch.Path ());
    std::set<std::string> folders;
    for (FolderIter it (scratch.GetAllFilesPath ()); !it.AtEnd (); it.Advance ())
        folders.insert (it.GetName ());
    EXPECT_EQ (1u, folders.count (Repeat (Word, 80)));
    EXPECT_FALSE (IsFolderEmpty (folder));
}

TEST_F (Utf8Paths, TempPathTakesALongFolderWhole)
{
    char previousTmp [MAX_PATH * 3] = {};
    char previousTemp [MAX_PATH * 3] = {};
    ::GetEnvironmentVariableA ("TMP", previousTmp, sizeof (previousTmp));
    ::GetEnvironmentVariableA ("TEMP", previousTemp, sizeof (previousTemp));
    ::SetEnvironmentVariableA ("TMP", (_folder + "\\").c_str ());
    ::SetEnvironmentVariableA ("TEMP", (_folder + "\\").c_str ());
    // TempPath is built while both variables point at the long folder with a trailing backslash;
    // the expected text has no trailing backslash.
    TempPath temp;
    ::SetEnvironmentVariableA ("TMP", previousTmp);
    ::SetEnvironmentVariableA ("TEMP", previousTemp);
    EXPECT_EQ (_folder, temp.Text ());
}

TEST_F (Utf8Paths, ShellDeleteTakesALongPath)
{
    std::string target;
    // For an existing folder the resolved target is the path itself.
    EXPECT_TRUE (ResolveDeletionTarget (_folder.c_str (), target));
    EXPECT_EQ (_folder, target);
    {
        ::CoInitialize (nullptr);
        EXPECT_TRUE (ShellDelete (nullptr, _folder.c_str ()));
        ::CoUninitialize ();
    }
    EXPECT_FALSE (TestKit::PathExists (_folder));
    EXPECT_TRUE (TestKit::PathExists (_scratch.Path ()));
}

TEST_F (Utf8Paths, ShortcutTargetIsReadWhole)
{
    ::CoInitialize (nullptr);
    std::string const link = _scratch / "link.lnk";
    std::string const target = _folder + "\\" + _file;
    {
        IShellLinkW * shellLink = nullptr;
        // The shortcut is written through the wide interface, so the long target is stored whole
        // whatever the code page.
        ASSERT_EQ (S_OK, ::CoCreateInstance (CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                             reinterpret_cast<void **> (&shellLink)));
        shellLink->SetPath (Wide (target).c_str ());
        IPersistFile * file = nullptr;
        shellLink->QueryInterface (IID_IPersistFile, reinterpret_cast<void **> (&file));
        EXPECT_EQ (S_OK, file->Save (Wide (link).c_str (), TRUE));
        file->Release ();
        shellLink->Release ();
    }
    std::string read;
    // ReadShortcutTarget must give back the same UTF-8 path.
    EXPECT_TRUE (ReadShortcutTarget (link.c_str (), read));
    EXPECT_EQ (target, read);
    ::CoUninitialize ();
}

TEST (Utf8Registry, LongNamesAreReadWholeAndCleared)
{
    TestKit::ScratchKey scratch ("utf8");
    std::string const keyName = Repeat (Word, 200);       // 600 bytes, 200 characters
    std::string const valueName = Repeat (Word, 400);     // 1200 bytes
    TestKit::SetStringValue (HKEY_CURRENT_USER, scratch.Sub (keyName), valueName.c_str (), "x");
    // The long value name is set in a long-named subkey, in a plain subkey and on the key itself,
    // so both listings and the clearing meet it.
    TestKit::SetStringValue (HKEY_CURRENT_USER, scratch.Sub ("plain"), valueName.c_str (), "x");
    TestKit::SetStringValue (HKEY_CURRENT_USER, scratch.Path (), valueName.c_str (), "x");

    RegistryRoot root (HKEY_CURRENT_USER, "HKEY_CURRENT_USER");
    ReadOnlyRegistryKey software (root, "Software");
    ReadOnlyRegistryKey tests (software, "VantrelTests");
    ExistingRegistryKey key (tests, "utf8");
    std::set<std::string> subkeys;
    for (RegistrySubkeyIterator it (key.GetHandle ()); !it.AtEnd (); it.Advance ())
        subkeys.insert (it.GetName ());
    // The subkey listing returns the 600-byte name whole; the value listing sees only the value
    // set on this key.
    EXPECT_EQ ((std::set<std::string> { keyName, "plain" }), subkeys);
    std::set<std::string> values;
    for (RegistryValueIterator it (key.GetHandle ()); !it.AtEnd (); it.Advance ())
        values.insert (it.GetName ());
    EXPECT_EQ (std::set<std::string> { valueName }, values);

    // Clearing must remove the long-named subkey and the 1200-byte value names held in subkeys.
    DeleteKeyContents (key);
    EXPECT_TRUE (IsKeyEmpty (key));
}
