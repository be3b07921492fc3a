// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// What the command line asks the program to do.
enum class CommandLineRequest { StartQuiz, ShowHelp, ShowVersion, Refuse };

struct CommandLine
{
    CommandLineRequest request = CommandLineRequest::StartQuiz;
    std::string error; // why the command line is refused, when it is
};

// Reads the arguments that follow the program's name. The program's own options are -h/--help
// and -v/--version. Qt's own options (-platform NAME, -display NAME, -style NAME and the others
// that QApplication takes, with one dash or two) are accepted and left to QApplication. Anything
// else refuses the whole command line; help wins over version.
CommandLine ParseCommandLine(const std::vector<std::string_view> &arguments);

// The texts of --help and --version, each ending in a line feed.
std::string HelpText();
std::string VersionText();

// The exit status of a command line the program refuses.
inline constexpr int UsageExitStatus = 2;

// Answers the command line before anything needs a display: prints the help or the version on
// standard output, or the reason and the help on standard error, and gives the exit status to
// end with. Gives nothing when the quiz should start.
std::optional<int> AnswerCommandLine(int argc, const char *const argv[]);

} // namespace app
