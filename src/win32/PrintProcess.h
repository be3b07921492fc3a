// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace win32 {

// This program started again as a report's printing process (ReportPrintProcess), with pipes for
// its standard input and output and no window or console of its own. Ended at once when
// destroyed unless it has ended by itself.
class PrintProcess
{
public:
    // Starts it with `input` on its standard input, whole, then closed: the pipe holds all of it,
    // so that starting never waits for the process. Throws std::system_error when the process
    // cannot be started.
    explicit PrintProcess(std::string_view input);
    ~PrintProcess();
    PrintProcess(const PrintProcess &) = delete;
    PrintProcess &operator=(const PrintProcess &) = delete;

    // What it has written to its standard output since the last call, without waiting; none once
    // it has closed its output and everything was read.
    std::optional<std::string> Received();
    // Waits up to `milliseconds` for it to end; true once it has.
    bool WaitForEnd(DWORD milliseconds) const;
    // Its exit code, once it has ended.
    DWORD ExitCode() const;

private:
    HANDLE m_process = nullptr;
    HANDLE m_output = nullptr;
};

} // namespace win32
