// The run's log: appended lines with a time stamp, in UTF-8, readable while written.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/LogFile.h"
#include "support/ScratchFolder.h"

namespace
{
    class Log : public ::testing::Test
    {
    protected:
        TestKit::ScratchFolder dir { "log-file" };
    };

    // A stamped line: "YYYY-MM-DD hh:mm:ss.mmm  text".
    bool IsStamped (std::string const & line, std::string const & text)
    {
        // The stamp and its two spaces take 25 characters, so the line must be exactly 25 plus the
        // text and end with the text; "first run" (9 characters) needs a 34-character line.
        if (line.size () != 25 + text.size () || line.compare (25, std::string::npos, text) != 0)
            return false;
        std::string const shape = "dddd-dd-dd dd:dd:dd.ddd  ";
        // Every 'd' position must hold a digit and every other position must equal the shape's
        // character, so a missing zero pad or a wrong separator fails.
        for (std::size_t i = 0; i < shape.size (); ++i)
        {
            bool digit = line [i] >= '0' && line [i] <= '9';
            if ((shape [i] == 'd') != digit || (shape [i] != 'd' && line [i] != shape [i]))
                return false;
        }
        return true;
    }
}

TEST (LogStamp, IsTheLocalTimeToTheMillisecond)
{
    SYSTEMTIME t = {};
    t.wYear = 2026;
    t.wMonth = 1;
    t.wDay = 5;
    t.wHour = 7;
    t.wMinute = 3;
    t.wSecond = 9;
    t.wMilliseconds = 42;
    // Each field is zero-padded to its width: month 1 becomes "01" and 42 milliseconds become
    // "042".
    EXPECT_EQ ("2026-01-05 07:03:09.042", LogFile::Stamp (t));
}

TEST_F (Log, LinesAreAppendedAcrossRunsAndReadableMeanwhile)
{
    std::string const path = dir / "run.log";
    {
        LogFile first;
        ASSERT_TRUE (first.Open (path.c_str ()));
        first.Line ("first run");
        // A reader (a deployment tool's, say) sees the line while the log is open.
        std::string const seen = TestKit::ReadFile (path);
        // Drops the CR LF that ends each line before checking the stamp.
        EXPECT_TRUE (IsStamped (seen.substr (0, seen.size () - 2), "first run")) << seen;
    }
    {
        LogFile second;
        ASSERT_TRUE (second.Open (path.c_str ()));
        ::SetLastError (0xdeadbeef);
        // Line must leave the caller's last error as it was, so the marker set above survives.
        second.Line ("second run");
        EXPECT_EQ (0xdeadbeefu, ::GetLastError ()) << "logging changed the last error";
    }
    std::string const text = TestKit::ReadFile (path);
    std::size_t const cut = text.find ("\r\n");
    ASSERT_NE (std::string::npos, cut);
    EXPECT_TRUE (IsStamped (text.substr (0, cut), "first run")) << text;
    // The second line starts after the first CR LF (cut + 2), and its length leaves out its own
    // trailing CR LF: size - (cut + 2) - 2.
    EXPECT_TRUE (IsStamped (text.substr (cut + 2, text.size () - cut - 4), "second run")) << text;
    EXPECT_EQ ("\r\n", text.substr (text.size () - 2));
}

TEST_F (Log, RelativePathIsTakenFromTheCurrentFolderAtOpen)
{
    // Three bytes a character leave room for a multi-byte current folder path.
    char before [MAX_PATH * 3] = "";
    ::GetCurrentDirectoryA (sizeof (before), before);
    ASSERT_TRUE (::SetCurrentDirectoryA (dir.Path ().c_str ()));
    LogFile log;
    bool opened = log.Open ("relative.log");
    ::SetCurrentDirectoryA (before);
    ASSERT_TRUE (opened);
    EXPECT_EQ (dir / "relative.log", log.GetPath ());
    log.Line ("here");
    EXPECT_TRUE (TestKit::PathExists (dir / "relative.log"));
}

TEST_F (Log, AFolderThatDoesNotExistKeepsTheSystemsError)
{
    std::string const path = dir / "missing\\run.log";
    LogFile log;
    ::SetLastError (0xdeadbeef);
    EXPECT_FALSE (log.Open (path.c_str ()));
    // The failure code is kept in the log object, while the thread's last error reads 0 after
    // Open.
    EXPECT_EQ (static_cast<DWORD> (ERROR_PATH_NOT_FOUND), log.GetOpenError ());
    EXPECT_EQ (0u, ::GetLastError ());
    EXPECT_FALSE (log.IsOpen ());
    log.Line ("lost");   // nothing to write to, and no failure
    EXPECT_FALSE (TestKit::PathExists (path));
}

TEST_F (Log, TextIsWrittenInUtf8WhateverTheCodePage)
{
    // This program runs in the system's code page (1252 here): "café" is one byte a letter.
    ASSERT_EQ (1252u, ::GetACP ());
    std::string const path = dir / "utf8.log";
    {
        LogFile log;
        ASSERT_TRUE (log.Open (path.c_str ()));
        log.Line ("caf\xE9");
    }
    std::string const text = TestKit::ReadFile (path);
    // Past the 25-character stamp, the single code-page byte arrives as two UTF-8 bytes followed
    // by CR LF.
    EXPECT_EQ ("caf\xC3\xA9\r\n", text.substr (25)) << text;
}
