// The command line: the clone's arguments, the options of a user's or a
// deployment tool's start, and what is not understood.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace
{
    CommandLine Parse (std::vector<char const *> args)
    {
        args.insert (args.begin (), "Uninstall.exe");
        return ParseCommandLine (static_cast<int> (args.size ()), args.data ());
    }
}

TEST (CommandLineParse, ModesAndOptions)
{
    using Mode = CommandLine::Mode;
    struct Case
    {
        std::vector<char const *> args;
        Mode mode;
        bool quiet;
        bool force;
        bool noRestart;
        char const * log;
        char const * invalid;
    } const cases [] = {
        { {}, Mode::Normal, false, false, false, "", "" },
        // The clone's contract: the parent's handle and the quoted program folder.
        { { "0x000001A4", "C:\\Program Files\\Quorvance\\Vantrel" }, Mode::Clone, false, false, false, "", "" },
        { { "C:\\Some Folder" }, Mode::Clone, false, false, false, "", "" },
        { { "-quiet" }, Mode::Clone, false, false, false, "", "" },
        // Options: any letter case, any order.
        { { "/quiet" }, Mode::Normal, true, false, false, "", "" },
        { { "/QUIET", "/Force" }, Mode::Normal, true, true, false, "", "" },
        { { "/force", "/log", "C:\\logs\\vantrel.log", "/quiet", "/NoRestart" }, Mode::Normal, true, true, true,
          "C:\\logs\\vantrel.log", "" },
        { { "/log", "relative name.log" }, Mode::Normal, false, false, false, "relative name.log", "" },
        // The marker of the run started with the elevation request passes with the options.
        { { "/quiet", "/Elevated" }, Mode::Normal, true, false, false, "", "" },
        // Not understood: the first misfit is named, /quiet is still seen after it.
        { { "/bogus" }, Mode::Invalid, false, false, false, "", "/bogus" },
        { { "/bogus", "/quiet" }, Mode::Invalid, true, false, false, "", "/bogus" },
        { { "/quiet", "/log" }, Mode::Invalid, true, false, false, "", "/log" },
        { { "/log", "/quiet" }, Mode::Invalid, true, false, false, "", "/log" },
        { { "/log", "" }, Mode::Invalid, false, false, false, "", "/log" },
        { { "/quiet", "stray" }, Mode::Invalid, true, false, false, "", "stray" },
        { { "/quiet", "/quietly" }, Mode::Invalid, true, false, false, "", "/quietly" },
        { { "/" }, Mode::Invalid, false, false, false, "", "/" },
    };
    for (Case const & c : cases)
    {
        CommandLine const line = Parse (c.args);
        std::string what;
        for (char const * a : c.args)
            what += std::string (" [") + a + "]";
        EXPECT_EQ (c.mode, line.mode) << what;
        EXPECT_EQ (c.quiet, line.quiet) << what;
        EXPECT_EQ (c.force, line.force) << what;
        EXPECT_EQ (c.noRestart, line.noRestart) << what;
        EXPECT_EQ (c.log, line.logPath) << what;
        EXPECT_EQ (c.invalid, line.invalid) << what;
        bool const marked = c.args.size () == 2 && std::string (c.args [1]) == "/Elevated";
        EXPECT_EQ (marked, line.elevated) << what;
    }
}
