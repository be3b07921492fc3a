// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// What a shell command gave: its exit status (-1 when it did not exit normally) and everything
// it wrote, standard output and standard error together.
struct CommandResult
{
    int status = -1;
    std::string output;
};

// Runs `command` with /bin/sh and waits for it. Redirections inside `command` come first, so
// `command 2>/dev/null` gives its standard output alone.
CommandResult RunCommand(const std::string &command);

// What a program gave: its exit status (-1 when it did not exit normally, or could not start),
// what it wrote on its standard output, and on its standard error.
struct ProgramResult
{
    int status = -1;
    std::string output;
    std::string errors;
};

// Runs the program `arguments` name (looked up in PATH, with `arguments` as its argv) and waits
// for it. Started with posix_spawn rather than QProcess: QProcess starts a program from a child
// that shares this process's memory until it execs, and what that child calls there upsets
// ThreadSanitizer's record of this process, which then misses the order that mutexes give and
// reports races that are none.
ProgramResult RunProgram(const std::vector<std::string> &arguments);

// `text` quoted for the shell as one word.
std::string ShellQuoted(const std::string &text);

} // namespace testsupport
