// SPDX-License-Identifier: MIT
// The window's printing, through Wine's spooler on a test printer of its own: P prints the
// report, each press one job; a failure is told in the window's error report; leaving hides the
// window at once, and the program's message loop ends once no print is being handed over.
#include "Form1Fixture.h"
#include "WineTestPrinter.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <iostream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using testsupport::FinishedJob;
using testsupport::Jobs;
using testsupport::OnTestPrinter;
using win32test::ModalAnswers;
using win32test::Press;
using win32test::SeenDialog;
using win32test::Type;

class Form1PrintingTest : public win32test::Form1Test
{
protected:
    void SetUp() override
    {
        if (testsupport::TestPrinterDir().empty())
            GTEST_SKIP() << "no test printer: CTest starts one (windows_form1_printer)";
    }

    // A quiz of one question for `name`, answered with `answer`: the window in its result phase.
    void InResultPhase(const std::wstring &name, const std::wstring &answer)
    {
        RunFormCreate({ Press(VK_RETURN), Type(name), Type(L"1"), Press(VK_RETURN) });
        form.Show();
        ProcessMessages();
        Enter(answer);
        ASSERT_FALSE(IsShown(drill::Control::Edit1)) << "not in the result phase";
    }

    // Hands on the window's messages until `done`, or for two minutes at the most.
    template <typename Condition>
    void ProcessMessagesUntil(Condition done)
    {
        const auto deadline = Clock::now() + std::chrono::minutes(2);
        while (!done() && Clock::now() < deadline) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            ProcessMessages();
        }
        EXPECT_TRUE(done()) << "not within two minutes";
    }

    // Presses C: the publisher's notice, answered, and the window goes.
    void Leave()
    {
        const ModalAnswers notice({ Press(VK_RETURN) });
        PressKey('C');
        EXPECT_TRUE(notice.AllUsed());
    }

    // Leaves, and hands on the window's messages until its loop ends: the window goes at once,
    // and nothing is shown meanwhile. Gives the time from leaving to the end.
    std::chrono::milliseconds LeaveAndWaitForTheEnd()
    {
        Leave();
        EXPECT_FALSE(IsWindowVisible(form.Handle()));
        const auto start = Clock::now();
        const ModalAnswers none({});
        ProcessMessagesUntil([this] { return ProcessMessages().has_value(); });
        EXPECT_EQ(none.Seen().size(), 0U);
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    }
};

// P twice, then C at once: two jobs, both printed, and the program ends once both are handed
// over; the window goes at once. The pupil's name and answer, markup and RTF, printed as typed.
TEST_F(Form1PrintingTest, EachPressIsAJobAndLeavingLosesNone)
{
    const int before = Jobs();
    InResultPhase(L"Ann <b>Smith</b>", L"{\\rtf1 <b>iAge</b>}");
    PressKey('P');
    PressKey('P');
    const std::chrono::milliseconds took = LeaveAndWaitForTheEnd();
    for (const int job : { before + 1, before + 2 })
        EXPECT_EQ(FinishedJob(job), "completed,IF Statement Quiz\n");
    EXPECT_EQ(Jobs(), before + 2);
    std::cout << "leaving with two prints under way took " << took.count() << " ms\n";
    std::string printed;
    for (const testsupport::Word &word : testsupport::PrintedWords())
        printed += word.Text + " ";
    EXPECT_NE(printed.find("IF STATEMENT QUIZ: Ann <b>Smith</b>"), std::string::npos) << printed;
    EXPECT_NE(printed.find("{\\rtf1 <b>iAge</b>}"), std::string::npos) << printed;
}

// A queue that refuses the job: the pupil is told in the window's error report, and the window
// stays for another try.
TEST_F(Form1PrintingTest, AFailureIsToldInTheErrorReport)
{
    const int before = Jobs();
    OnTestPrinter("cupsreject quiz-test");
    InResultPhase(L"Ann", L"iAge > 57");
    const ModalAnswers report({ Press(VK_RETURN) });
    PressKey('P');
    ProcessMessagesUntil([&report] { return report.AllUsed(); });
    OnTestPrinter("cupsaccept quiz-test");
    const std::vector<SeenDialog> seen = report.Seen();
    ASSERT_EQ(seen.size(), 1U);
    // The reason is Wine's ("Invalid handle.": Wine 8 leaves ERROR_INVALID_HANDLE after EndDoc
    // whether it fails or not), which another Wine may word otherwise. Wine 10 (Debian 13) gives
    // the print no answer once CUPS has refused the job: it is given up at the response limit.
    EXPECT_TRUE(
            seen[0].text.starts_with(L"The printer \"quiz-test\" could not print the report: ")
            || seen[0].text.starts_with(L"The printer cannot be reached: the print system did not "
                                        L"answer within 10 seconds"))
            << seen[0].text;
    EXPECT_EQ(seen[0].icon, IDI_ERROR);
    EXPECT_TRUE(IsWindowVisible(form.Handle()));
    EXPECT_EQ(Jobs(), before);
}

// A print system that falls silent during a print: leaving hides the window at once, tells
// nothing, and the program ends once the print is given up, at the response limit (10 s) after
// its last sign of progress (how long after C is printed: a busy machine's start of the print's
// process shortens it); no job comes of it once the print system answers again.
TEST_F(Form1PrintingTest, LeavingDuringASilentPrintEndsAtTheResponseLimit)
{
    const int before = Jobs();
    OnTestPrinter("kill -STOP $(cat cupsd.pid)");
    InResultPhase(L"Ann", L"iAge > 57");
    PressKey('P');
    const std::chrono::milliseconds took = LeaveAndWaitForTheEnd();
    OnTestPrinter("kill -CONT $(cat cupsd.pid)");
    std::cout << "leaving during a silent print took " << took.count() << " ms\n";
    OnTestPrinter("lpstat -r"); // the scheduler answers again
    EXPECT_EQ(Jobs(), before);
}

} // namespace
