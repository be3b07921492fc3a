// SPDX-License-Identifier: MIT
#include "win32/PrintProcess.h"

#include "win32/ReportPrintProcess.h"

#include <string>
#include <system_error>

namespace win32 {

namespace {

// Starts this program a second time with pipes as its standard input and output, and lets the
// owner poll it without blocking. The constructor makes the pipes, starts the process, closes the
// child's ends on this side and hands over the input; from then on the object owns just the
// process handle and the output's read end. Failures are thrown from GetLastError, so no other
// call may come between a failed call and ThrowLastError unless the error is saved.
[[noreturn]] void ThrowLastError(const char *what)
{
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), what);
}

std::wstring ProgramPath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
                GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            ThrowLastError("the program's path is not known");
        // A length equal to the buffer's size means the path was cut off, so the buffer doubles:
        // 260, 520, 1040.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// A pipe whose one end the process inherits.
struct Pipe
{
    HANDLE Read = nullptr;
    HANDLE Write = nullptr;
};

Pipe InheritedPipe(bool childReads, std::size_t size = 0)
{
    SECURITY_ATTRIBUTES inherited{ sizeof inherited, nullptr, TRUE };
    Pipe pipe;
    if (!CreatePipe(&pipe.Read, &pipe.Write, &inherited, static_cast<DWORD>(size)))
        ThrowLastError("no pipe for the printing process");
    // This side's end must not be inherited: a child holding the write end of its own input would
    // never see that input end.
    SetHandleInformation(childReads ? pipe.Write : pipe.Read, HANDLE_FLAG_INHERIT, 0);
    return pipe;
}

void Close(HANDLE &handle)
{
    if (handle)
        CloseHandle(handle);
    handle = nullptr;
}

// Writes all of `bytes`; false when the reader has gone.
bool WriteAll(HANDLE pipe, std::string_view bytes)
{
    while (!bytes.empty()) {
        DWORD written = 0;
        if (!WriteFile(pipe, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

} // namespace

PrintProcess::PrintProcess(std::string_view input)
{
    // The extra byte keeps the size above 0, which would ask for the system's default size.
    Pipe in = InheritedPipe(true, input.size() + 1);
    Pipe out = InheritedPipe(false);
    // The quotes keep a path with spaces in one piece.
    std::wstring commandLine = L"\"" + ProgramPath() + L"\" " + PrintProcessArgument;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.Read;
    startup.hStdOutput = out.Write;
    startup.hStdError = nullptr;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                                        CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
    // Saved here because the CloseHandle calls below may change the last error.
    const DWORD error = GetLastError();
    CloseHandle(in.Read);
    // While a write end stays open here, the pipe never counts as closed and Received could not
    // report the end.
    CloseHandle(out.Write);
    m_output = out.Read;
    if (!started) {
        CloseHandle(in.Write);
        Close(m_output);
        SetLastError(error);
        ThrowLastError("the printing process could not be started");
    }
    CloseHandle(process.hThread);
    m_process = process.hProcess;
    // The pipe was made to hold it all: this does not wait for the process to read it. A process
    // that has gone tells nothing, which the watching thread sees.
    WriteAll(in.Write, input);
    CloseHandle(in.Write);
}

PrintProcess::~PrintProcess()
{
    // A wait of 0 only asks whether the process has ended.
    if (!WaitForEnd(0))
        TerminateProcess(m_process, 1);
    Close(m_output);
    Close(m_process);
}

std::optional<std::string> PrintProcess::Received()
{
    DWORD available = 0;
    // Peeking first avoids ReadFile on an empty pipe, which would block.
    if (!PeekNamedPipe(m_output, nullptr, 0, nullptr, &available, nullptr))
        return std::nullopt;
    std::string bytes(available, '\0');
    DWORD read = 0;
    if (available > 0 && !ReadFile(m_output, bytes.data(), available, &read, nullptr))
        return std::nullopt;
    bytes.resize(read);
    return bytes;
}

bool PrintProcess::WaitForEnd(DWORD milliseconds) const
{
    return WaitForSingleObject(m_process, milliseconds) == WAIT_OBJECT_0;
}

DWORD PrintProcess::ExitCode() const
{
    DWORD code = 0;
    // While the process still runs this gives STILL_ACTIVE (259), so wait for its end first.
    GetExitCodeProcess(m_process, &code);
    return code;
}

} // namespace win32
