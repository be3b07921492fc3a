// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace testsupport {

// Runs `command` with Linux's /bin/sh, beside Wine (which starts Linux programs but does not
// wait for them, nor give their exit code), and gives what it wrote: waits for the command to
// end, up to a minute, and fails the running test when it does not, or ends with another status
// than 0. Its output and status pass through two files in `folder`, a Linux path, removed again.
std::string LinuxCommand(const std::string &folder, const std::string &command);

} // namespace testsupport
