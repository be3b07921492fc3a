// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// The test printer (a private CUPS scheduler, tests/support/cups-test-server) that CTest starts for
// a Windows test and names in CUPS_SERVER and TEST_PRINTER_DIR, which Wine's spooler hands the
// test's print jobs to, seen from the Windows test: its jobs, the PDF it printed last, and
// commands on it. Failures to reach it fail the running GoogleTest test.
namespace testsupport {

// The test printer's folder, a Linux path; empty when the test was given none.
std::string TestPrinterDir();

// Runs a Linux shell command in the test printer's folder, with the CUPS clients pointed at it
// and the scheduler's programs on the PATH; gives what it wrote.
std::string OnTestPrinter(const std::string &command);

// How many jobs its queue has had, finished or not.
int Jobs();

// Waits for the job `id` to finish, up to a minute, and gives its state and name, as
// "completed,IF Statement Quiz\n".
std::string FinishedJob(int id);

// The queue's paper is A4, printable from 18 points in from the left edge.
inline constexpr double PrintableAreaLeft = 18;

// A printed word and where it stands: its page (from 1), and its left edge from the printable
// area's and its top from the paper's, in points.
struct Word
{
    int Page = 0;
    double Left = 0;
    double Top = 0;
    std::string Text;
};

// The words of the PDF the queue printed last, as pdftotext -bbox reads them, in their order.
std::vector<Word> PrintedWords();

} // namespace testsupport
