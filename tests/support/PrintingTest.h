// SPDX-License-Identifier: MIT
#pragma once

#include "printing/PrintQueue.h"
#include "report/ResultReport.h"
#include "support/PrintRecorder.h"
#include "support/TestPrinter.h"

#include <QTextDocument>

#include <gtest/gtest.h>

#include <chrono>
#include <string_view>

namespace testsupport {

// A result report on a fresh document and a print queue to print it (with the response limit the
// test gives), with nothing in the environment that names a default printer of its own (PRINTER,
// LPDEST).
class PrintingTest : public ::testing::Test
{
protected:
    explicit PrintingTest(std::chrono::seconds responseLimit = printing::ResponseLimit);
    ~PrintingTest() override;

    // A heading, two answers and the score.
    void WriteShortReport();

    // Asks the print queue to print the report as it is now.
    void StartPrint();

    // Prints the report, expects it handed over, and waits for its job to finish.
    Job Print();

    // Prints and expects `message`, with the report as it was before.
    void ExpectPrintError(std::string_view message);

    QTextDocument document;
    report::ResultReport report{ &document };
    printing::PrintQueue queue;
    PrintRecorder recorder{ queue };
};

} // namespace testsupport
