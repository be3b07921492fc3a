// SPDX-License-Identifier: MIT
#include "support/Command.h"

#include <gtest/gtest.h>

#include <string>

// The built program's command line, run with no display at all: what it prints, where, and its
// exit status.

namespace {

using namespace testsupport;

// The program with neither a display nor a platform chosen, and `arguments`.
std::string WithoutDisplay(const std::string &arguments)
{
    return "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + ShellQuoted(PROGRAM) + " "
            + arguments;
}

TEST(ProgramCommandLine, VersionNeedsNoDisplay)
{
    for (const char *option : { "--version", "-v" }) {
        SCOPED_TRACE(option);
        const CommandResult out = RunCommand(WithoutDisplay(option) + " 2>/dev/null");
        EXPECT_EQ(out.status, 0);
        EXPECT_EQ(out.output, "IF Statement Quiz " PROJECT_VERSION "\n");
        EXPECT_EQ(RunCommand(WithoutDisplay(option) + " 2>&1 >/dev/null").output, "");
    }
}

TEST(ProgramCommandLine, HelpNeedsNoDisplay)
{
    for (const char *option : { "--help", "-h" }) {
        SCOPED_TRACE(option);
        const CommandResult out = RunCommand(WithoutDisplay(option) + " 2>/dev/null");
        EXPECT_EQ(out.status, 0);
        EXPECT_TRUE(out.output.starts_with("Usage: IfStatementQuiz [OPTION]...\n")) << out.output;
        for (const char *listed : { "-h, --help", "-v, --version", "-platform" })
            EXPECT_NE(out.output.find(listed), std::string::npos) << listed;
        EXPECT_EQ(RunCommand(WithoutDisplay(option) + " 2>&1 >/dev/null").output, "");
    }
}

TEST(ProgramCommandLine, WrongCommandLineGivesReasonAndUsageOnStandardErrorAndStatus2)
{
    struct Case
    {
        const char *arguments;
        const char *reason;
    };
    for (const auto &[arguments, reason] :
         { Case{ "--bogus", "unknown option '--bogus'" },
           Case{ "--help extra", "unexpected argument 'extra'" },
           Case{ "-platform", "option '-platform' needs a value" } }) {
        SCOPED_TRACE(arguments);
        const CommandResult error = RunCommand(WithoutDisplay(arguments) + " 2>&1 >/dev/null");
        EXPECT_EQ(error.status, 2);
        EXPECT_TRUE(error.output.starts_with("IfStatementQuiz: " + std::string(reason)
                                             + "\nUsage: IfStatementQuiz [OPTION]...\n"))
                << error.output;
        EXPECT_EQ(RunCommand(WithoutDisplay(arguments) + " 2>/dev/null").output, "");
    }
}

TEST(ProgramCommandLine, OutputThatCannotBeWrittenFails)
{
    for (const char *option : { "--help", "--version" }) {
        SCOPED_TRACE(option);
        EXPECT_EQ(RunCommand(WithoutDisplay(option) + " >/dev/full 2>/dev/null").status, 1);
    }
}

// Qt's own options reach Qt: with -platform offscreen the program starts its quiz without a
// display and waits in the welcome box until it is stopped, instead of refusing the option or
// failing for want of a display.
TEST(ProgramCommandLine, QtOptionsArePassedToQt)
{
    const CommandResult run =
            RunCommand("timeout 5 " + WithoutDisplay("-platform offscreen -style fusion"));
    EXPECT_EQ(run.status, 124) << run.output;
}

} // namespace
