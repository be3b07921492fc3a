// SPDX-License-Identifier: MIT
#include "Command.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// Runs a child to its end and hands back its exit status and what it wrote, either through the
// shell with popen as one merged text, or from an argument list with posix_spawnp as two texts.
// RunProgram gives the child one pipe per stream, lets ReadToTheEnd drain both, and only then
// collects the exit status. ShellQuoted prepares a single word for a command line that RunCommand
// passes to the shell.
CommandResult RunCommand(const std::string &command)
{
    CommandResult result;
    // The braces make 2>&1 cover the whole command: `a; b` becomes `{ a; b; } 2>&1`, where `a; b
    // 2>&1` would redirect b alone.
    FILE *pipe = popen(("{ " + command + "; } 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[4096];
    while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe))
        result.output.append(buffer, read);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

namespace {

// Reads both pipes to their ends, each into its text, as the program writes them.
void ReadToTheEnd(int output, std::string &outputText, int errors, std::string &errorsText)
{
    // Both pipes are watched together because a program that fills one of them blocks until it is
    // read, and would then never end the other.
    std::array<pollfd, 2> pipes{ { { output, POLLIN, 0 }, { errors, POLLIN, 0 } } };
    std::array<std::string *, 2> texts{ &outputText, &errorsText };
    // poll ignores a negative descriptor and reports no events for it, so a pipe set to -1 at its
    // end, or on a read error, drops out.
    while (pipes[0].fd >= 0 || pipes[1].fd >= 0) {
        if (::poll(pipes.data(), pipes.size(), -1) < 0)
            continue;
        for (std::size_t i = 0; i < pipes.size(); ++i) {
            if (pipes[i].revents == 0)
                continue;
            char buffer[4096];
            const ssize_t read = ::read(pipes[i].fd, buffer, sizeof buffer);
            if (read > 0)
                texts[i]->append(buffer, static_cast<std::size_t>(read));
            else
                pipes[i].fd = -1;
        }
    }
}

} // namespace

ProgramResult RunProgram(const std::vector<std::string> &arguments)
{
    ProgramResult result;
    // posix_spawnp's argv, ended by a null pointer.
    std::vector<char *> argv(arguments.size() + 1, nullptr);
    std::transform(
            arguments.begin(), arguments.end(), argv.begin(),
            [](const std::string &argument) { return const_cast<char *>(argument.c_str()); });
    int output[2] = { -1, -1 };
    int errors[2] = { -1, -1 };
    if (::pipe2(output, O_CLOEXEC) != 0 || ::pipe2(errors, O_CLOEXEC) != 0) {
        // Taken before the closes, which may change errno.
        result.errors = std::strerror(errno);
        ::close(output[0]);
        ::close(output[1]);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made by dup2 do not inherit O_CLOEXEC, so only these two stay open in the
    // program.
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv.front(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    ::close(errors[1]);
    // This process's write ends had to be closed first: while one is open, the read end never
    // reports its end.
    if (spawned == 0) {
        ReadToTheEnd(output[0], result.output, errors[0], result.errors);
        int status = 0;
        if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            result.status = WEXITSTATUS(status);
    } else {
        // posix_spawnp returns the error number itself.
        result.errors = std::strerror(spawned);
    }
    ::close(output[0]);
    ::close(errors[0]);
    return result;
}

std::string ShellQuoted(const std::string &text)
{
    // Nothing can be escaped inside single quotes, so a quote closes the word, adds \' and opens
    // it again: it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace testsupport
