// The run's record and what the completion box makes of it, as tables: no
// step runs here.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/SystemReason.h"
#include "support/UninstallerTexts.h"
#include "uninstall/CleanRoomSweep.h"
#include "uninstall/Outcome.h"
#include "uninstall/RemovalRecord.h"

namespace
{
    char const File1 [] = "C:\\Program Files\\Vantrel\\Vantrel.exe";
    char const Key1 [] = "HKEY_LOCAL_MACHINE\\Software\\Quorvance\\Vantrel";
}

// Add matches items by kind and by name regardless of case and keeps the first spelling. A later
// Add replaces the state; a change to Removed clears the error. Traced: three Adds give two items,
// the file Scheduled with ERROR_SHARING_VIOLATION.
TEST (RemovalRecord, OneItemPerKindAndNameItsLastState)
{
    RemovalRecord record;
    record.Add (ItemKind::File, File1, ItemState::Left, ERROR_SHARING_VIOLATION);
    // The same item, spelled otherwise: its state changes, its error code stays.
    record.Add (ItemKind::File, "c:\\program files\\VANTREL\\vantrel.exe", ItemState::Scheduled);
    // Another kind of the same name is another item.
    record.Add (ItemKind::Folder, File1, ItemState::Removed);
    ASSERT_EQ (2u, record.Items ().size ());
    EXPECT_EQ (ItemState::Scheduled, record.Items () [0].state);
    EXPECT_EQ (static_cast<DWORD> (ERROR_SHARING_VIOLATION), record.Items () [0].error);
    EXPECT_EQ (File1, record.Items () [0].name);
    // Scheduled and Removed items count as no remainder, so HasRemainder is false here.
    EXPECT_FALSE (record.HasRemainder ());
    EXPECT_TRUE (record.Has (ItemState::Scheduled));
    // Gone after all: no error stays with it.
    record.Add (ItemKind::File, File1, ItemState::Removed);
    EXPECT_EQ (0u, record.Find (ItemKind::File, File1)->error);
    EXPECT_EQ (nullptr, record.Find (ItemKind::Shortcut, File1));
}

// Recheck weighs the recorded state against presence now. A Removed or AlreadyAbsent item still
// present becomes Left, and a Left item now gone becomes Removed. Kept and Scheduled stay as they
// are, and an unrecorded item is added as Left only if present.
TEST (RemovalRecord, SecondLookDecidesWhatRemains)
{
    struct Case
    {
        char const * name;
        bool recorded;
        ItemState was;
        bool present;
        ItemState now;
        bool listed;    // in the record afterwards
    } const cases [] = {
        { "removed, and gone", true, ItemState::Removed, false, ItemState::Removed, true },
        { "removed, but there again", true, ItemState::Removed, true, ItemState::Left, true },
        { "absent, but there", true, ItemState::AlreadyAbsent, true, ItemState::Left, true },
        { "left, and still there", true, ItemState::Left, true, ItemState::Left, true },
        { "left, but gone since", true, ItemState::Left, false, ItemState::Removed, true },
        { "kept stays kept", true, ItemState::Kept, true, ItemState::Kept, true },
        { "scheduled stays scheduled", true, ItemState::Scheduled, true, ItemState::Scheduled, true },
        { "never recorded, there", false, ItemState::Removed, true, ItemState::Left, true },
        { "never recorded, gone", false, ItemState::Removed, false, ItemState::Removed, false },
    };
    for (Case const & c : cases)
    {
        SCOPED_TRACE (c.name);
        RemovalRecord record;
        if (c.recorded)
            record.Add (ItemKind::RegistryKey, Key1, c.was, c.was == ItemState::Left ? ERROR_ACCESS_DENIED : 0);
        record.Recheck (ItemKind::RegistryKey, Key1, c.present);
        RemovalItem const * item = record.Find (ItemKind::RegistryKey, Key1);
        ASSERT_EQ (c.listed, item != nullptr);
        if (item != nullptr)
        {
            // Comparing the names makes a failure show readable states rather than numbers.
            EXPECT_STREQ (StateName (c.now), StateName (item->state));
        }
    }
}

// Each case also records a removed file and an already-absent shortcut, which never change the
// text. At most five Left names are listed, then "and N more." (7 items give "and 2 more.").
// Scheduled items append the in-use line, and a Refused folder adds its path after NotRemovedLine.
TEST (Outcome, SuccessOnlyWhenNothingRemainsUnscheduled)
{
    std::string const restart = std::string ("\n\n") + TestKit::InUseLine;
    std::string const notCompleted = std::string (TestKit::NotCompletedText) + "\n";
    std::string const listed = std::string ("\n\n") + TestKit::StaysListedLine;
    auto items = [] (int count) {
        std::vector<std::string> names;
        for (int i = 1; i <= count; ++i)
            names.push_back ("C:\\Vantrel\\file" + std::to_string (i) + ".txt");
        return names;
    };
    struct Case
    {
        char const * name;
        std::vector<std::string> left;
        bool scheduled;
        bool kept;
        std::string expected;
    } const cases [] = {
        { "nothing remains", {}, false, false, TestKit::CompletionText },
        // A folder kept for what is not the product's is no remainder.
        { "only something kept", {}, false, true, TestKit::CompletionText },
        { "only what the restart removes", {}, true, false, TestKit::CompletionText + restart },
        { "one item", items (1), false, false, notCompleted + "C:\\Vantrel\\file1.txt" + listed },
        { "five items", items (5), false, false,
          notCompleted + "C:\\Vantrel\\file1.txt\nC:\\Vantrel\\file2.txt\nC:\\Vantrel\\file3.txt\n"
                         "C:\\Vantrel\\file4.txt\nC:\\Vantrel\\file5.txt" + listed },
        { "seven items", items (7), false, false,
          notCompleted + "C:\\Vantrel\\file1.txt\nC:\\Vantrel\\file2.txt\nC:\\Vantrel\\file3.txt\n"
                         "C:\\Vantrel\\file4.txt\nC:\\Vantrel\\file5.txt\nand 2 more." + listed },
        { "an item and the restart", items (1), true, true, notCompleted + "C:\\Vantrel\\file1.txt" + listed + restart },
        { "a folder refused as not ours", {}, false, false,
          TestKit::CompletionText + std::string ("\n\n") + TestKit::NotRemovedLine + "C:\\Users\\Public\\Desktop." },
    };
    for (Case const & c : cases)
    {
        SCOPED_TRACE (c.name);
        RemovalRecord record;
        record.Add (ItemKind::File, "C:\\Vantrel\\gone.txt", ItemState::Removed);
        record.Add (ItemKind::Shortcut, "C:\\Desktop\\Vantrel.lnk", ItemState::AlreadyAbsent);
        for (std::string const & name : c.left)
            record.Add (ItemKind::File, name, ItemState::Left);
        if (c.scheduled)
            record.Add (ItemKind::File, "C:\\Vantrel\\held.dll", ItemState::Scheduled, ERROR_SHARING_VIOLATION);
        if (c.kept)
            record.Add (ItemKind::Folder, "C:\\Vantrel\\Help", ItemState::Kept);
        // The Refused folder is added only for the case whose expected text names it, so the table
        // needs no extra column.
        if (c.expected.find (TestKit::NotRemovedLine) != std::string::npos)
            record.Add (ItemKind::Folder, "C:\\Users\\Public\\Desktop", ItemState::Refused);
        EXPECT_EQ (c.expected, OutcomeText (record));
    }
}

// A Left item with an error is shown through RemainderLine with the system's reason; one without
// an error shows only its name.
TEST (Outcome, EachRemainderWithTheSystemsReason)
{
    RemovalRecord record;
    record.Add (ItemKind::RegistryKey, Key1, ItemState::Left, ERROR_ACCESS_DENIED);
    record.Add (ItemKind::RegistryValue, std::string (Key1) + " [ProgramPath]", ItemState::Left);
    EXPECT_EQ (std::string (TestKit::NotCompletedText) + "\n" + TestKit::RemainderLine (Key1, ERROR_ACCESS_DENIED) + "\n" +
                   Key1 + " [ProgramPath]\n\n" + TestKit::StaysListedLine,
               OutcomeText (record));
    EXPECT_EQ (std::string (TestKit::NotInstalledText) + "C:\\Tools" + TestKit::NothingRemovedLine,
               NotInstalledText ("C:\\Tools"));
}

// Names pass only as "Vantrel-" followed by exactly 32 hex digits in either case. 31 or 33 digits,
// a 'G', an underscore or no digits fail.
TEST (CleanRooms, OnlyTheNameShapeOfTheClonesFolders)
{
    struct Case
    {
        char const * name;
        bool room;
    } const cases [] = {
        { "Vantrel-0123456789ABCDEF0123456789ABCDEF", true },
        { "vantrel-0123456789abcdef0123456789abcdef", true },
        { "Vantrel-0123456789ABCDEF0123456789ABCDE", false },
        { "Vantrel-0123456789ABCDEF0123456789ABCDEF0", false },
        { "Vantrel-0123456789ABCDEF0123456789ABCDEG", false },
        { "Vantrel_0123456789ABCDEF0123456789ABCDEF", false },
        { "Vantrel-", false },
        { "", false },
    };
    for (Case const & c : cases)
        EXPECT_EQ (c.room, IsCleanRoomName (c.name)) << c.name;
}
