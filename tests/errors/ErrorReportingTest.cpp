#include <windows.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "shell/Exception.h"
#include "shell/MessageOutput.h"
#include "shell/Msg.h"
#include "support/WindowProbe.h"

namespace
{
    class ErrorReporting : public ::testing::Test
    {
    protected:
        void SetUp () override { MessageOutput::Reset (); }
        void TearDown () override { MessageOutput::Reset (); }
    };

    std::string SystemText (DWORD code)
    {
        char * buf = nullptr;
        ::FormatMessageA (FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code,
                          MAKELANGID (LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<char *> (&buf), 0, nullptr);
        std::string text = buf != nullptr ? buf : "";
        if (buf != nullptr)
            ::LocalFree (buf);
        return text;
    }
}

TEST_F (ErrorReporting, ExceptionTakesAndClearsTheLastError)
{
    ::SetLastError (ERROR_ACCESS_DENIED);
    Win::Exception e ("Internal error: Window Creation Failed.", "Vantrel Uninstaller");
    EXPECT_EQ (ERROR_ACCESS_DENIED, e.GetError ());
    EXPECT_EQ (0u, ::GetLastError ());
    EXPECT_STREQ ("Vantrel Uninstaller", e.GetObjectName ());

    ::SetLastError (0xdeadbeef);
    Win::Exception given ("x", nullptr, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ (static_cast<DWORD> (ERROR_FILE_NOT_FOUND), given.GetError ());
    EXPECT_EQ (0u, ::GetLastError ());
}

TEST_F (ErrorReporting, QuietExceptionLeavesTheLastErrorAlone)
{
    ::SetLastError (0xdeadbeef);
    Win::Exception quiet;
    EXPECT_TRUE (quiet.IsQuiet ());
    EXPECT_EQ (0u, quiet.GetError ());
    EXPECT_EQ (0xdeadbeefu, ::GetLastError ());
}

TEST_F (ErrorReporting, ObjectNameIsCutAt260Characters)
{
    std::string name (300, 'n');
    Win::Exception e ("x", name.c_str (), 5);
    EXPECT_EQ (260u, std::strlen (e.GetObjectName ()));
}

TEST_F (ErrorReporting, MsgFreezesAtFirstCStr)
{
    Msg msg;
    msg << "abc " << 42;
    EXPECT_STREQ ("abc 42", msg.c_str ());
    msg << " more";
    EXPECT_STREQ ("abc 42", msg.c_str ());
}

TEST_F (ErrorReporting, ExceptionBoxBeforeTheMainWindowExists)
{
    TestKit::BoxAnswerer answer ("Exception", IDOK);
    ::SetLastError (ERROR_NOT_ENOUGH_MEMORY);
    MessageOutput::DisplayException (Win::Exception ("Internal error: Window Creation Failed.", "Vantrel Uninstaller"));
    TestKit::BoxReport const & box = answer.Result ();
    ASSERT_TRUE (box.found);
    EXPECT_EQ ("Application problem: Internal error: Window Creation Failed.\nSystem tells us: "
                   + SystemText (ERROR_NOT_ENOUGH_MEMORY) + "\nVantrel Uninstaller",
               box.text);
    EXPECT_EQ ("hand", box.icon);
    EXPECT_EQ (nullptr, box.owner);
}
