// SPDX-License-Identifier: MIT
#include "app/CommandLine.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace app {

namespace {

// Decides from the command line whether the quiz starts or the program only prints something and
// exits. AnswerCommandLine drops the program's name, has ParseCommandLine classify the rest
// without printing, then writes the help, the version or the refusal. An empty result means that
// the quiz should start; a number is the exit status. Qt's own options are only checked and
// stepped over here, so that Qt still finds them in argv.
constexpr std::string_view ProgramCommand = "IfStatementQuiz";

// The options that QApplication takes off the command line itself, as Qt's documentation of
// QGuiApplication and QApplication lists them (the X11 ones included), without their dashes.
struct QtOption
{
    std::string_view name;
    bool takesValue;
    bool takesJoinedValue; // also as -name=VALUE
};

constexpr std::array QtOptions{
    QtOption{ "platform", true, false },
    QtOption{ "platformpluginpath", true, false },
    QtOption{ "platformtheme", true, false },
    QtOption{ "plugin", true, false },
    QtOption{ "qwindowgeometry", true, false },
    QtOption{ "qwindowicon", true, false },
    QtOption{ "qwindowtitle", true, false },
    QtOption{ "session", true, false },
    QtOption{ "display", true, false },
    QtOption{ "geometry", true, false },
    QtOption{ "title", true, false },
    QtOption{ "icon", true, false },
    QtOption{ "name", true, false },
    QtOption{ "style", true, true },
    QtOption{ "stylesheet", true, true },
    QtOption{ "reverse", false, false },
    QtOption{ "widgetcount", false, false },
    QtOption{ "nograb", false, false },
    QtOption{ "dograb", false, false },
    QtOption{ "sync", false, false },
};

// The result points into the constant table, so it stays valid for the whole run; null means that
// the name isn't listed.
const QtOption *FindQtOption(std::string_view name)
{
    const auto found = std::ranges::find(QtOptions, name, &QtOption::name);
    return found == QtOptions.end() ? nullptr : &*found;
}

std::string Quoted(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

CommandLine Refused(std::string error)
{
    return { CommandLineRequest::Refuse, std::move(error) };
}

// Writes `text` to `stream` and says whether all of it got out.
bool Write(std::FILE *stream, const std::string &text)
{
    // The text may sit in the stream's buffer after fputs, so an error such as a full disk may
    // show only at the flush.
    return std::fputs(text.c_str(), stream) >= 0 && std::fflush(stream) == 0;
}

} // namespace

// The whole line is read before help or version is granted, so a bad argument anywhere wins:
// `--help foo` is refused. Help wins over version in either order.
CommandLine ParseCommandLine(const std::vector<std::string_view> &arguments)
{
    bool help = false;
    bool version = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "-h" || argument == "--help") {
            help = true;
            continue;
        }
        if (argument == "-v" || argument == "--version") {
            version = true;
            continue;
        }
        // An empty argument is refused here too. A lone `-` passes, but leaves an empty name,
        // which the table lacks.
        if (!argument.starts_with('-'))
            return Refused("unexpected argument " + Quoted(argument));

        // One dash or two make no difference for Qt's options. `-style=fusion` becomes
        // `style=fusion`, then `style` once cut at the equals sign; with no equals sign the cut
        // keeps the whole name.
        std::string_view name = argument.substr(argument.starts_with("--") ? 2 : 1);
        const std::size_t equals = name.find('=');
        const bool joinedValue = equals != std::string_view::npos;
        name = name.substr(0, equals);
        const QtOption *option = FindQtOption(name);
        // `-platform=xcb` is refused although `-platform xcb` is accepted, as only some options
        // take a joined value.
        if (option == nullptr || (joinedValue && !option->takesJoinedValue))
            return Refused("unknown option " + Quoted(argument));
        // The increment steps over the separate value, so it is never read as an option: in
        // `-title -h`, `-h` is the title. It must come after the joined-value test, or
        // `-style=fusion` would swallow the next argument. A last `-platform` brings `i` to the
        // size and is refused.
        if (option->takesValue && !joinedValue && ++i == arguments.size())
            return Refused("option " + Quoted(argument) + " needs a value");
    }
    if (help)
        return { CommandLineRequest::ShowHelp, {} };
    if (version)
        return { CommandLineRequest::ShowVersion, {} };
    return {};
}

std::string HelpText()
{
    const std::string command(ProgramCommand);
    return "Usage: " + command
            + " [OPTION]...\n"
              "A drill for pupils in writing the condition of an IF statement. The quiz asks for\n"
              "the pupil's name and a number of questions, shows each question in words and\n"
              "assesses the typed condition; at the end it shows a result report, which can be\n"
              "printed on the system's default printer.\n"
              "\n"
              "Options:\n"
              "  -h, --help     show this help and exit\n"
              "  -v, --version  show the program's name and version and exit\n"
              "\n"
              "Qt's own options, such as -platform NAME, -display DISPLAY and -style STYLE, are\n"
              "passed on to Qt. See the manual page "
            + command + "(1).\n";
}

std::string VersionText()
{
    // The literals are joined at compile time, so IFQUIZ_VERSION must be a string literal.
    return "IF Statement Quiz " IFQUIZ_VERSION "\n";
}

std::optional<int> AnswerCommandLine(int argc, const char *const argv[])
{
    // The minimum keeps the range valid when argc is 0, giving an empty list. The views point into
    // argv, which must outlive them.
    const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
    const CommandLine commandLine = ParseCommandLine(arguments);
    switch (commandLine.request) {
    case CommandLineRequest::StartQuiz:
        return std::nullopt;
    case CommandLineRequest::ShowHelp:
        return Write(stdout, HelpText()) ? EXIT_SUCCESS : EXIT_FAILURE;
    case CommandLineRequest::ShowVersion:
        return Write(stdout, VersionText()) ? EXIT_SUCCESS : EXIT_FAILURE;
    case CommandLineRequest::Refuse:
        // The result of this write is not needed: the exit status reports a usage error either
        // way.
        Write(stderr, std::string(ProgramCommand) + ": " + commandLine.error + "\n" + HelpText());
        return UsageExitStatus;
    }
    return std::nullopt;
}

} // namespace app
