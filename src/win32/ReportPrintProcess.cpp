// SPDX-License-Identifier: MIT
#include "win32/ReportPrintProcess.h"

#include "printout/PrintFailure.h"
#include "win32/PrintMessages.h"
#include "win32/ReportPrintJob.h"

#include <windows.h>
#include <shellapi.h>

#include <exception>
#include <new>
#include <string>

namespace win32 {

namespace {

std::string ReadAll(HANDLE input)
{
    std::string bytes;
    char buffer[4096];
    DWORD read = 0;
    // When the writer closes its end of the pipe, ReadFile fails or gives zero bytes; both end the
    // loop.
    while (ReadFile(input, buffer, sizeof buffer, &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    return bytes;
}

void Tell(HANDLE output, const PrintMessage &message)
{
    const std::string bytes = EncodeMessage(message);
    DWORD written = 0;
    WriteFile(output, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

} // namespace

bool IsReportPrintProcess()
{
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    // The count of 2 is the program's own name and the one argument. If the command line could not
    // be split, the pointer is null and the answer is no.
    const bool printing =
            arguments && count == 2 && std::wstring_view(arguments[1]) == PrintProcessArgument;
    // Only after the comparison, since the arguments lie inside this block.
    LocalFree(arguments);
    return printing;
}

int RunReportPrintProcess()
{
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    // Waits until the other side closes the input, so nothing is told before the whole report has
    // arrived.
    const auto lines = DecodeReport(ReadAll(GetStdHandle(STD_INPUT_HANDLE)));
    // Ends without a message; the watching thread then reports a failure that names exit code 2.
    if (!lines)
        return 2;
    using Kind = PrintMessage::Kind;
    // The process is up: a sign of progress, before the spooler is asked anything.
    Tell(output, { Kind::Responded, {} });
    try {
        const std::string printer = PrintReportOnDefaultPrinter(*lines, [output] {
            Tell(output, { Kind::Responded, {} });
        });
        // Told only after the job was ended whole, and as the last message, because Watch stops
        // reading at it.
        Tell(output, { Kind::HandedOver, printer });
    } catch (const printout::PrintError &error) {
        Tell(output, { Kind::Failed, error.what() });
    } catch (const std::bad_alloc &) {
        // Must stand before std::exception, its base class, which would otherwise catch it and
        // tell the library's own text.
        Tell(output,
             { Kind::Failed,
               printout::PrintError(printout::Failure::Other, {}, "the computer ran out of memory")
                       .what() });
    } catch (const std::exception &error) {
        Tell(output,
             { Kind::Failed,
               printout::PrintError(printout::Failure::Other, {}, error.what()).what() });
    }
    // A failed print also ends with 0, because its message has already told the failure.
    return 0;
}

} // namespace win32
