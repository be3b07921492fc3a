// SPDX-License-Identifier: MIT
#include "support/PrintingTest.h"

#include "support/QStringPrintTo.h"

#include <QtGlobal>

namespace testsupport {

// Prints the report through the queue and checks the outcome that the recorder collects. Both
// checks clear the recorder, start the print and then wait for one outcome, so an earlier print's
// outcome cannot be taken for this one's.
PrintingTest::PrintingTest(std::chrono::seconds responseLimit) : queue(nullptr, responseLimit)
{
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
}

PrintingTest::~PrintingTest()
{
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
}

void PrintingTest::WriteShortReport()
{
    report.StartReport("Ann Smith");
    report.AddResultLine(1, "If x = 1", "x=1", "CORRECT");
    report.AddResultLine(2, "If y < 2", "y<>2", "INCORRECT");
    report.AddFinalScore(1, 2);
}

void PrintingTest::StartPrint()
{
    queue.Print(report::JobTitle, report.PdfDrawing());
}

Job PrintingTest::Print()
{
    // Read before the print starts, since FinishedJobAfter takes only higher ids: after job 7 it
    // waits for job 8.
    const int lastId = LastJobId();
    recorder.Clear();
    StartPrint();
    EXPECT_TRUE(recorder.WaitForOutcomes(1));
    EXPECT_EQ(recorder.Failures(), QStringList{});
    return FinishedJobAfter(lastId);
}

void PrintingTest::ExpectPrintError(std::string_view message)
{
    const QString before = document.toHtml();
    recorder.Clear();
    StartPrint();
    // Without an outcome the function ends here, before the checks that need one.
    ASSERT_TRUE(recorder.WaitForOutcomes(1));
    EXPECT_EQ(recorder.HandOvers().size(), 0U) << "the report was printed";
    EXPECT_EQ(recorder.Failures(),
              QStringList{
                      QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())) });
    EXPECT_EQ(document.toHtml(), before);
}

} // namespace testsupport
