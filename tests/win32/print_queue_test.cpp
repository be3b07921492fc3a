// SPDX-License-Identifier: MIT
// The report printed through Wine's spooler on a private CUPS scheduler (cups-test-server), and
// read back from the PDF its queue writes: the job's title, each press one job, the text, the
// columns, the fonts and the pages; and each fault, in the words the pupil reads.
//
// Where Wine and Windows differ: Wine hands the job to CUPS as PostScript from its own driver
// (wineps), which the queue turns into the PDF read here; Windows would print through the
// printer's own driver. Wine maps the window's font to DejaVu Sans, Windows to its own
// sans-serif font, so the tests check where each column starts, never the text's width or look.
#include "WineTestPrinter.h"
#include "printout/PrintFailure.h"
#include "reportlines/ReportLines.h"
#include "win32/PrintQueue.h"
#include "win32/Utf16.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

namespace win32 {

// How an event reads when a test fails.
void PrintTo(const PrintQueue::Event &event, std::ostream *out)
{
    *out << "{" << static_cast<int>(event.What) << ", \"" << event.Text << "\"}";
}

} // namespace win32

namespace {

using testsupport::FinishedJob;
using testsupport::Jobs;
using testsupport::OnTestPrinter;
using testsupport::PrintedWords;
using testsupport::Word;
using Event = win32::PrintQueue::Event;
using Kind = win32::PrintQueue::Event::Kind;

constexpr UINT PrintMessage = WM_APP + 1;
// How far Wine's PostScript driver puts a piece of text from where it was drawn: it rounds to
// the printer's 300 dots per inch, a quarter of a point.
constexpr double DriverTolerance = 0.5;

class PrintQueueTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (testsupport::TestPrinterDir().empty())
            GTEST_SKIP() << "no test printer: CTest starts one (windows_print_queue_printer)";
        m_window = CreateWindowW(L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                                 nullptr);
        ASSERT_NE(m_window, nullptr);
    }
    void TearDown() override
    {
        if (m_window)
            DestroyWindow(m_window);
    }

    // Runs the window's message loop until the queue is idle, and gives what it told.
    std::vector<Event> EventsUntilIdle(win32::PrintQueue &queue)
    {
        std::vector<Event> told;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (std::chrono::steady_clock::now() < deadline) {
            MSG message;
            if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
                continue;
            }
            if (message.message == PrintMessage && message.hwnd == m_window) {
                for (Event &event : queue.TakeEvents()) {
                    if (event.What == Kind::Idle)
                        return told;
                    told.push_back(std::move(event));
                }
            }
            DispatchMessageW(&message);
        }
        ADD_FAILURE() << "the queue was not idle within 2 minutes";
        return told;
    }

    static std::vector<reportlines::Line> Report(const std::string &name,
                                                 const std::vector<std::string> &answers)
    {
        std::vector<reportlines::Line> lines = reportlines::StartLines(name);
        int number = 0;
        std::transform(answers.begin(), answers.end(), std::back_inserter(lines),
                       [&number](const std::string &answer) {
                           return reportlines::Line{ .AddBold = false,
                                                     .SetPoints = {},
                                                     .Text = reportlines::AnswerLine(
                                                             ++number, "If iAge is greater than 57",
                                                             answer, "INCORRECT") };
                       });
        const auto closing = reportlines::FinalScoreLines(0, number);
        lines.insert(lines.end(), closing.begin(), closing.end());
        return lines;
    }

    HWND m_window = nullptr;
};

// Where each word of the printed line that starts with `first` begins, in points from the text's
// left edge.
std::vector<double> Columns(const std::vector<Word> &words, const std::string &first)
{
    const auto start = std::find_if(words.begin(), words.end(),
                                    [&first](const Word &word) { return word.Text == first; });
    std::vector<double> lefts;
    if (start == words.end())
        return lefts;
    for (auto word = start; word != words.end() && word->Top == start->Top; ++word)
        lefts.push_back(word->Left);
    return lefts;
}

TEST_F(PrintQueueTest, PrintsTheReportAsTypedWithItsColumnsAndFormats)
{
    const int before = Jobs();
    win32::PrintQueue queue(m_window, PrintMessage);
    const std::string name = "Ann <b>Smith</b> {\\rtf1\\b x}";
    queue.Print(Report(name, { "<i>iAge</i> > 57", "{\\rtf1 \\par}", "" }));

    EXPECT_EQ(EventsUntilIdle(queue), (std::vector<Event>{ { Kind::HandedOver, "quiz-test" } }));
    EXPECT_EQ(FinishedJob(before + 1), "completed," + std::string(printout::JobTitle) + "\n");

    const std::vector<Word> words = PrintedWords();
    std::string text;
    for (const Word &word : words)
        text += word.Text + " ";
    EXPECT_NE(text.find("IF STATEMENT QUIZ: Ann <b>Smith</b> {\\rtf1\\b x}"), std::string::npos)
            << text;
    EXPECT_NE(text.find("<i>iAge</i> > 57 INCORRECT"), std::string::npos) << text;
    EXPECT_NE(text.find("{\\rtf1 \\par} INCORRECT"), std::string::npos) << text;
    EXPECT_NE(text.find("Score: 0 out of 3"), std::string::npos) << text;

    // The heading at 50, 200 and (its "YOUR ANSWER" reaching within the gap of 300, measured on
    // both systems' fonts at 14 points bold) the next stop, 360.
    const std::vector<double> heading = Columns(words, "QUESTION");
    ASSERT_EQ(heading.size(), 4U);
    EXPECT_NEAR(heading[0], 50, DriverTolerance);
    EXPECT_NEAR(heading[1], 200, DriverTolerance);
    EXPECT_NEAR(heading[3], 360, DriverTolerance);
    // The answer lines: the question at 50; the answer and the verdict each at a stop beyond the
    // column before (which stop depends on the font's widths).
    const auto atStop = [](double left) {
        return std::fabs(left - 200) < DriverTolerance || std::fabs(left - 300) < DriverTolerance
                || std::fabs(left - 60 * std::round(left / 60)) < DriverTolerance;
    };
    const auto find = [&words](const std::string &text) {
        return std::find_if(words.begin(), words.end(),
                            [&text](const Word &word) { return word.Text == text; });
    };
    for (const char *number : { "1.", "2.", "3." })
        EXPECT_NEAR(Columns(words, number).front(), 50, DriverTolerance) << number;
    ASSERT_NE(find("<i>iAge</i>"), words.end());
    EXPECT_TRUE(atStop(find("<i>iAge</i>")->Left)) << find("<i>iAge</i>")->Left;
    ASSERT_NE(find("{\\rtf1"), words.end());
    EXPECT_TRUE(atStop(find("{\\rtf1")->Left)) << find("{\\rtf1")->Left;
    // The empty answer: an empty column leaves no gap, so the verdict at the next stop.
    const std::vector<double> empty = Columns(words, "3.");
    EXPECT_TRUE(atStop(empty.back())) << empty.back();

    // Bold from the title on: the PDF's fonts, DejaVu Sans here (Wine's choice of a sans-serif
    // font on Debian), the regular one only for the four blank lines at the top.
    const std::string fonts = OnTestPrinter("pdffonts printed.pdf");
    EXPECT_NE(fonts.find("Bold"), std::string::npos) << fonts;
}

TEST_F(PrintQueueTest, EachPrintIsOneJobInTheOrderAsked)
{
    const int before = Jobs();
    win32::PrintQueue queue(m_window, PrintMessage);
    queue.Print(Report("First", {}));
    queue.Print(Report("Second", {}));
    EXPECT_TRUE(queue.IsHandingOver());

    EXPECT_EQ(EventsUntilIdle(queue),
              (std::vector<Event>{ { Kind::HandedOver, "quiz-test" },
                                   { Kind::HandedOver, "quiz-test" } }));
    EXPECT_FALSE(queue.IsHandingOver());
    for (const int job : { before + 1, before + 2 })
        EXPECT_EQ(FinishedJob(job), "completed," + std::string(printout::JobTitle) + "\n");
    EXPECT_EQ(Jobs(), before + 2);
    // The second job printed last.
    const std::vector<Word> words = PrintedWords();
    EXPECT_TRUE(std::any_of(words.begin(), words.end(),
                            [](const Word &word) { return word.Text == "Second"; }));
}

TEST_F(PrintQueueTest, ALongReportGoesOnOverPagesNeverSplittingALine)
{
    const int before = Jobs();
    win32::PrintQueue queue(m_window, PrintMessage);
    const std::vector<std::string> answers(100,
                                           "iAge > 57 and a long answer that wraps at the "
                                           "width of the page, going on far beyond it");
    queue.Print(Report("Ann", answers));
    EXPECT_EQ(EventsUntilIdle(queue), (std::vector<Event>{ { Kind::HandedOver, "quiz-test" } }));
    EXPECT_EQ(FinishedJob(before + 1), "completed," + std::string(printout::JobTitle) + "\n");

    const std::vector<Word> words = PrintedWords();
    ASSERT_FALSE(words.empty());
    EXPECT_GE(words.back().Page, 3);
    // Every numbered line once, in order, each with its whole question on one page.
    int expected = 1;
    for (auto word = words.begin(); word != words.end(); ++word) {
        if (word->Text != std::to_string(expected) + ".")
            continue;
        ASSERT_GE(std::distance(word, words.end()), 7);
        EXPECT_EQ((word + 6)->Text, "57") << "line " << expected;
        EXPECT_EQ((word + 6)->Page, word->Page) << "line " << expected;
        ++expected;
    }
    EXPECT_EQ(expected, 101);
    EXPECT_EQ(words.back().Text, "100");
}

// Each fault, brought about before a print, and what the pupil is told. Wine's spooler asks the
// print system that CUPS_SERVER names when the test program starts: a change of CUPS_SERVER made
// by a Windows program does not reach the printing process's libcups (measured with Wine 8), so
// the faults are made on the test printer itself.
struct Fault
{
    const char *name;
    std::string bringAbout; // a command run in the test printer's folder
    std::string undo;
    const wchar_t *windowsDefault; // Windows's setting of the default printer, if made
    std::vector<std::string> messages; // what is told starts with one of these
};

const std::string UnansweredPrint =
        "The printer cannot be reached: the print system did not answer within 10 seconds";

// The scheduler ended, and started again with its queue (cups-test-server restart).
const std::string EndScheduler =
        "pid=$(cat cupsd.pid); kill $pid; while kill -0 $pid 2>/dev/null; do sleep 0.1; done";
const std::string StartSchedulerAgain = std::string(CUPS_TEST_SERVER) + " restart .";

void SetWindowsDefaultPrinter(const wchar_t *device)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER,
                            L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows", 0,
                            KEY_SET_VALUE, &key),
              ERROR_SUCCESS);
    RegSetValueExW(key, L"Device", 0, REG_SZ, reinterpret_cast<const BYTE *>(device),
                   static_cast<DWORD>((wcslen(device) + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

void PrintTo(const Fault &fault, std::ostream *out)
{
    *out << fault.name;
}

class PrintFaultTest : public PrintQueueTest, public testing::WithParamInterface<Fault>
{
};

const std::vector<Fault> Faults{
    // No print system at all: Wine's spooler has no printer, so no default.
    { "NoDefaultPrinter",
      EndScheduler,
      StartSchedulerAgain,
      nullptr,
      { "There is no default printer currently selected" } },
    // A default printer that has gone: Windows's setting names it, the spooler does not have it.
    // (Wine's spooler makes the print system's default printer Windows's default at each start,
    // so there is no print system here either.)
    { "DefaultPrinterCannotBeOpened",
      EndScheduler,
      StartSchedulerAgain,
      L"gone,winspool,FILE:",
      { "Printer selected is not valid" } },
    // Wine's spooler hands the job to CUPS at EndDoc, which then fails. The reason is Wine's:
    // "Invalid handle." (Wine 8 leaves ERROR_INVALID_HANDLE after EndDoc whether it fails or not).
    // Wine 10 (Debian 13) gives the print no answer once CUPS has refused the job: it is given
    // up at the response limit, and told as unanswered.
    { "QueueRejectsJobs",
      "cupsreject quiz-test",
      "cupsaccept quiz-test",
      nullptr,
      { "The printer \"quiz-test\" could not print the report: ", UnansweredPrint } },
    // Wine's spooler waits for the print system without end: the print is given up at the limit.
    { "PrintSystemFallsSilent",
      "kill -STOP $(cat cupsd.pid)",
      "kill -CONT $(cat cupsd.pid)",
      nullptr,
      { UnansweredPrint } },
};

TEST_P(PrintFaultTest, TellsThePupilAndPrintsNothing)
{
    const Fault &fault = GetParam();
    const int before = Jobs();
    OnTestPrinter(fault.bringAbout);
    if (fault.windowsDefault)
        SetWindowsDefaultPrinter(fault.windowsDefault);

    win32::PrintQueue queue(m_window, PrintMessage);
    queue.Print(Report("Ann", { "iAge > 57" }));
    const std::vector<Event> told = EventsUntilIdle(queue);

    OnTestPrinter(fault.undo);
    ASSERT_EQ(told.size(), 1U);
    EXPECT_EQ(told[0].What, Kind::Failed);
    EXPECT_TRUE(std::ranges::any_of(fault.messages, [&](const std::string &message) {
        return told[0].Text.starts_with(message);
    })) << told[0].Text;
    // A print given up leaves no job, even once the print system answers again.
    EXPECT_EQ(Jobs(), before);
}

// A queue destroyed during a print (the program ends at once) ends the print's process: the job,
// which the print system had not yet taken, never prints, and nothing more is told.
TEST_F(PrintQueueTest, DestroyedDuringAPrintLeavesNoJob)
{
    const int before = Jobs();
    OnTestPrinter("kill -STOP $(cat cupsd.pid)");
    {
        win32::PrintQueue queue(m_window, PrintMessage);
        queue.Print(Report("Ann", { "iAge > 57" }));
        Sleep(3000); // the printing process waits for the print system by now
    }
    OnTestPrinter("kill -CONT $(cat cupsd.pid)");
    EXPECT_EQ(Jobs(), before);
    MSG message;
    EXPECT_FALSE(PeekMessageW(&message, m_window, PrintMessage, PrintMessage, PM_REMOVE));
}

INSTANTIATE_TEST_SUITE_P(Faults, PrintFaultTest, testing::ValuesIn(Faults),
                         [](const testing::TestParamInfo<Fault> &info) { return info.param.name; });

} // namespace
