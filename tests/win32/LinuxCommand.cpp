// SPDX-License-Identifier: MIT
#include "LinuxCommand.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace testsupport {

namespace {

// `text` as one argument of a Windows command line, which Wine splits into the Linux program's
// arguments by Windows's rules: in double quotes, a quote and the backslashes before it escaped.
std::string Quoted(const std::string &text)
{
    // Backslashes matter only before a quote, so the loop counts the run just written and resets
    // it at any other character. The text a\"b becomes "a\\\"b".
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char character : text) {
        if (character == '\\') {
            ++backslashes;
        } else {
            // One backslash for each in the run, which doubles it, and one more for the quote
            // itself.
            if (character == '"')
                quoted.append(backslashes + 1, '\\');
            backslashes = 0;
        }
        quoted += character;
    }
    return quoted.append(backslashes, '\\') + "\"";
}

// A Linux path as Wine's drive Z: shows it.
std::string WindowsPath(const std::string &path)
{
    std::string windows = "Z:" + path;
    std::replace(windows.begin(), windows.end(), '/', '\\');
    return windows;
}

// Gives an empty string for a file that isn't there yet, which the wait in LinuxCommand relies on.
std::string Contents(const std::string &path)
{
    std::ifstream file(WindowsPath(path), std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

} // namespace

std::string LinuxCommand(const std::string &folder, const std::string &command)
{
    // Numbers the calls, so that each has files of its own and can't read the status of an earlier
    // one.
    static int count = 0;
    const std::string base = folder + "/command-" + std::to_string(++count);
    const std::string output = base + ".out";
    const std::string status = base + ".status";
    // The parentheses send the output of the whole command to the file, and keep an `exit` in it
    // from skipping the echo. The status is written under another name and then renamed, so it is
    // never seen half written.
    const std::string script = "(" + command + ") >" + output + " 2>&1; echo $? >" + status
            + ".new && mv " + status + ".new " + status;
    std::wstring line = L"/bin/sh -c ";
    const std::string quoted = Quoted(script);
    // Widens byte by byte, through unsigned char so that a byte above 127 doesn't turn into a
    // negative value first.
    std::transform(quoted.begin(), quoted.end(), std::back_inserter(line), [](char character) {
        return static_cast<wchar_t>(static_cast<unsigned char>(character));
    });
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write to the command line it is given, so it gets the string's own
    // buffer.
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        ADD_FAILURE() << "Linux's /bin/sh could not be started: error " << GetLastError();
        return {};
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    std::string code;
    while ((code = Contents(status)).empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The status appears only after the command has ended, so once it is there the output is
    // complete.
    const std::string written = Contents(output);
    DeleteFileA(WindowsPath(output).c_str());
    DeleteFileA(WindowsPath(status).c_str());
    // After a timeout `code` is empty, so this one check catches that as well as a failing
    // command.
    EXPECT_EQ(code, "0\n") << "`" << command << "` failed:\n" << written;
    return written;
}

} // namespace testsupport
