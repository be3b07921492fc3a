// SPDX-License-Identifier: MIT
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// The command line as the program reads it before the application object exists.

namespace {

using app::CommandLineRequest;

// Runs app::ParseCommandLine over a table of argument lists and compares the request and the error
// text it returns with those each row expects. A row is one CommandLineCase; testing::ValuesIn
// hands the table to the parameterized suite, which runs the single test body once per row. A new
// case therefore needs only a new row.
struct CommandLineCase
{
    const char *name;
    // The program's own name is not among them: a start without options is the empty list. The
    // views point into string literals, which live as long as the program, so copies of a row stay
    // valid.
    std::vector<std::string_view> arguments;
    CommandLineRequest request;
    // Empty unless the request is Refuse.
    std::string error;
};

// Names the case in CTest's list instead of its bytes.
void PrintTo(const CommandLineCase &c, std::ostream *stream)
{
    *stream << c.name;
}

class ParseCommandLine : public testing::TestWithParam<CommandLineCase>
{
};

TEST_P(ParseCommandLine, GivesTheRequest)
{
    const CommandLineCase &c = GetParam();
    const app::CommandLine commandLine = app::ParseCommandLine(c.arguments);
    EXPECT_EQ(commandLine.request, c.request);
    EXPECT_EQ(commandLine.error, c.error);
}

// Some rows fix the precedence: an error beats help, and help beats version even when it comes
// second. In `-platform xcb --version` the value is consumed with its option, so `xcb` is not
// refused as a stray argument.
const CommandLineCase CommandLineCases[] = {
    { "Nothing", {}, CommandLineRequest::StartQuiz, "" },
    { "ShortHelp", { "-h" }, CommandLineRequest::ShowHelp, "" },
    { "LongHelp", { "--help" }, CommandLineRequest::ShowHelp, "" },
    { "ShortVersion", { "-v" }, CommandLineRequest::ShowVersion, "" },
    { "LongVersion", { "--version" }, CommandLineRequest::ShowVersion, "" },
    { "HelpWinsOverVersion", { "--version", "--help" }, CommandLineRequest::ShowHelp, "" },
    { "QtOptionsWithValues",
      { "-platform", "offscreen", "--display", ":1", "-style", "fusion", "-reverse" },
      CommandLineRequest::StartQuiz,
      "" },
    { "QtStyleJoined",
      { "-style=fusion", "--stylesheet=a.qss" },
      CommandLineRequest::StartQuiz,
      "" },
    // A value is taken as it stands, even when it looks like an option.
    { "QtOptionValueThatLooksLikeAnOption",
      { "-qwindowtitle", "--bogus" },
      CommandLineRequest::StartQuiz,
      "" },
    { "QtOptionsBeforeVersion",
      { "-platform", "xcb", "--version" },
      CommandLineRequest::ShowVersion,
      "" },
    { "UnknownLongOption", { "--bogus" }, CommandLineRequest::Refuse, "unknown option '--bogus'" },
    { "UnknownShortOption", { "-x" }, CommandLineRequest::Refuse, "unknown option '-x'" },
    { "LoneDash", { "-" }, CommandLineRequest::Refuse, "unknown option '-'" },
    { "HelpAsOneDashWord", { "-help" }, CommandLineRequest::Refuse, "unknown option '-help'" },
    { "JoinedValueOnAnOptionWithout",
      { "-platform=xcb" },
      CommandLineRequest::Refuse,
      "unknown option '-platform=xcb'" },
    { "JoinedValueOnAFlag",
      { "-reverse=1" },
      CommandLineRequest::Refuse,
      "unknown option '-reverse=1'" },
    { "QtOptionWithoutItsValue",
      { "-style" },
      CommandLineRequest::Refuse,
      "option '-style' needs a value" },
    { "Argument", { "pupil" }, CommandLineRequest::Refuse, "unexpected argument 'pupil'" },
    { "EmptyArgument", { "" }, CommandLineRequest::Refuse, "unexpected argument ''" },
    // One wrong argument refuses the whole line, help and version included.
    { "HelpWithAnUnknownOption",
      { "--help", "--bogus" },
      CommandLineRequest::Refuse,
      "unknown option '--bogus'" },
};

INSTANTIATE_TEST_SUITE_P(Cases, ParseCommandLine, testing::ValuesIn(CommandLineCases),
                         [](const testing::TestParamInfo<CommandLineCase> &info) {
                             // GoogleTest takes only letters, digits and underscores here, and
                             // each name once in the suite, so a new row needs a unique name
                             // without spaces or dashes.
                             return std::string(info.param.name);
                         });

} // namespace
