// SPDX-License-Identifier: MIT
#pragma once

namespace win32 {

// Each print runs in a process of its own: the program started again with this one argument. Under
// Wine, the spooler's library asks the print system for its printers as it loads, holding the
// loader's lock, so a print system that does not answer would freeze every thread of the process
// that loads a library or shows a message box (measured with Wine 8: a MessageBoxW waits until
// the print system answers). A process of its own leaves the window free, and can be ended.
inline constexpr wchar_t PrintProcessArgument[] = L"--print-report";

// Whether this process was started to print a report.
bool IsReportPrintProcess();

// The printing process's work: reads the report's lines (PrintMessages) from standard input to
// its end, prints them (PrintReportOnDefaultPrinter), and writes what becomes of the print to
// standard output as it happens. Returns the process's exit code: 0 once it has told how the
// print ended, 2 when the report it was given was not whole.
int RunReportPrintProcess();

} // namespace win32
