// SPDX-License-Identifier: MIT
#pragma once

#include <string>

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

// `text` quoted for the shell as one word.
std::string ShellQuoted(const std::string &text);

} // namespace testsupport
