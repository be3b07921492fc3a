// SPDX-License-Identifier: MIT
#pragma once

#include "reportlines/ReportLines.h"

#include <functional>
#include <string>
#include <vector>

namespace win32 {

// Prints the report as one job named printout::JobTitle on the default printer, through the
// spooler, its pages drawn with GDI (ReportPageLayout, ReportPageDrawing). Calls `answered` each
// time the spooler has answered a step (the printer found, opened, the document started, each
// page, the document ended), and gives the name of the printer that took the job. Throws
// printout::PrintError, in the words the pupil reads: NoDefaultPrinter, InvalidPrinter, Refused
// (StartDoc failed) or JobFailed (a page, or EndDoc, failed), with the system's message.
//
// winspool.drv is loaded here, on first use, not with the program: Wine's asks the print system
// for its printers as it loads, and waits as long as that does not answer.
std::string PrintReportOnDefaultPrinter(const std::vector<reportlines::Line> &lines,
                                        const std::function<void()> &answered);

} // namespace win32
