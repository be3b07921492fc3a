// SPDX-License-Identifier: MIT
#include "report/ResultReport.h"

#include "AnswersNearStops.h"
#include "support/QtPrinters.h"
#include "quiz/QuizState.h"
#include "support/TestPrinter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// Printing the report on the system's default printer, under the conditions CTest sets up: a
// private CUPS scheduler (tests/support/cups-test-server) named by CUPS_SERVER, with or without a
// default queue, or no scheduler at all.

namespace {

using namespace Qt::StringLiterals;
using namespace report;
using namespace testsupport;

QStringList Texts(const std::vector<Word> &words)
{
    QStringList texts;
    for (const Word &word : words)
        texts.append(word.Text);
    return texts;
}

// The text of the report's lines in order, with no white space: how it reads on paper however
// the lines wrap (and however pdftotext tells words apart where the font changes).
QString Characters(const QTextDocument &document)
{
    QString text;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        text += block.text();
    return text.remove(QRegularExpression(u"\\s"_s));
}

QString Characters(const std::vector<Word> &words)
{
    return Texts(words).join(QString());
}

const Word *Find(const std::vector<Word> &words, const QString &text)
{
    const auto it = std::find_if(words.begin(), words.end(),
                                 [&text](const Word &word) { return word.Text == text; });
    return it == words.end() ? nullptr : &*it;
}

// Each test starts from a report on a fresh document, with nothing in the environment that
// names a default printer of its own.
class Printing : public ::testing::Test
{
protected:
    Printing()
    {
        qunsetenv("PRINTER");
        qunsetenv("LPDEST");
    }

    ~Printing() override
    {
        qunsetenv("PRINTER");
        qunsetenv("LPDEST");
    }

    void WriteShortReport()
    {
        report.StartReport("Ann Smith");
        report.AddResultLine(1, "If x = 1", "x=1", "CORRECT");
        report.AddResultLine(2, "If y < 2", "y<>2", "INCORRECT");
        report.AddFinalScore(1, 2);
    }

    // Starts printing the report on the default printer; the failures it reports are kept in
    // `failures`.
    void StartPrint()
    {
        ASSERT_TRUE(report.PrintReport([this](const PrintError &error) {
            failures.append(QString::fromUtf8(error.what()));
        }));
    }

    // Waits for the print started last to have handed its job over or failed.
    void WaitForHandOver()
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !report.Printings().back().IsHandingOver(); },
                                    60'000));
    }

    // Prints the report on the default printer and waits for its job to finish.
    Job Print()
    {
        const int lastId = LastJobId();
        StartPrint();
        WaitForHandOver();
        EXPECT_EQ(failures, QStringList{});
        return FinishedJobAfter(lastId);
    }

    // Prints and expects `message`, with the report as it was before.
    void ExpectPrintError(std::string_view message)
    {
        const QString before = document.toHtml();
        StartPrint();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !failures.isEmpty(); }, 60'000))
                << "the report was printed";
        EXPECT_EQ(failures, QStringList{ QString::fromUtf8(message.data(), message.size()) });
        EXPECT_EQ(document.toHtml(), before);
        failures.clear();
    }

    QTextDocument document;
    ResultReport report{ &document };
    QStringList failures;
};

using DefaultTestPrinter = Printing;

TEST_F(DefaultTestPrinter, PrintsTheWholeReportAsOneJobTitledWithTheProgramName)
{
    // A long report, over several pages, with typed text that looks like markup or holds
    // control characters.
    std::mt19937 random(7);
    quiz::QuizState state;
    state.Open(quiz::MaxQuestions, random);
    report.StartReport("<b>Ann</b> & Co");
    const std::vector<std::string> typed{
        "<i>x</i> < 5", "a\tb\nc", "", "  spaced   out ", std::string(120, 'x'),
    };
    for (std::size_t k = 0; !state.IsFinished(); ++k) {
        const std::string answer = k < typed.size() ? typed[k] : state.Answers()[k];
        const quiz::Assessment assessment = state.AssessAnswer(answer);
        report.AddResultLine(assessment.QuestionNo, assessment.Question, assessment.Typed,
                             assessment.VerdictText());
    }
    report.AddFinalScore(state.Score(), state.QuestionCount());

    const Job job = Print();

    ASSERT_EQ(job.State, u"completed"_s) << SchedulerErrors();
    EXPECT_EQ(job.Name, u"IF Statement Quiz"_s);
    const std::vector<Word> words = Words(PrintedFile());
    // The report's text and nothing else: no page numbers, headers or footers.
    EXPECT_EQ(Characters(words), Characters(document));
    ASSERT_FALSE(words.empty());
    EXPECT_GE(words.back().Page, 2);
    // Wrapped for the page width, inside a word too long for a line too.
    for (const Word &word : words)
        EXPECT_LE(word.Box.right(), PrintableAreaRight + 1) << word.Text.toStdString();
}

// Where the words of the short report stand on paper: columns at 50, 200 and 300 points from
// the left edge of the text, which is the left edge of the printable area. (In the heading,
// "YOUR ANSWER" at 14 points bold runs past 300 points, so "ASSESSMENT" takes the next stop.)
TEST_F(DefaultTestPrinter, ColumnsStartAt50And200And300PointsInBold14Points)
{
    WriteShortReport();

    ASSERT_EQ(Print().State, u"completed"_s) << SchedulerErrors();
    const std::vector<Word> words = Words(PrintedFile());
    QFont bold14 = document.defaultFont();
    bold14.setBold(true);
    bold14.setPointSize(14);
    const QFontMetricsF metrics(bold14);
    const qreal pointsPerPixel = 72.0 / metrics.fontDpi();
    const std::vector<std::pair<QString, qreal>> columns{
        { u"IF"_s, 50 },    { u"QUESTION"_s, 50 },   { u"YOUR"_s, 200 },  { u"2."_s, 50 },
        { u"y<>2"_s, 200 }, { u"INCORRECT"_s, 300 }, { u"Score:"_s, 50 },
    };
    for (const auto &[text, points] : columns) {
        SCOPED_TRACE(text.toStdString());
        const Word *word = Find(words, text);
        ASSERT_NE(word, nullptr);
        EXPECT_NEAR(word->Box.left() - PrintableAreaLeft, points, 1.5);
        EXPECT_NEAR(word->Box.width(), metrics.horizontalAdvance(text) * pointsPerPixel, 1.5);
    }
}

// Typed text that opens a direction of its own and leaves it open (a right-to-left override, a
// right-to-left isolate) changes nothing past its own column on paper either: every verdict reads
// left to right at 300 points.
TEST_F(DefaultTestPrinter, TypedDirectionsStayInTheirColumn)
{
    report.StartReport("\u202EAnn");
    for (const std::string_view answer : { "\u202Eabc", "\u2067xyz", "\u05E9\u05DC\u05D5\u05DD" })
        report.AddResultLine(1, "If x < 5", answer, "INCORRECT");

    ASSERT_EQ(Print().State, u"completed"_s);
    const std::vector<Word> words = Words(PrintedFile());
    // In reading order on paper: each typed text as its directions draw it (a glyph drawn right to
    // left reads as a word of its own), then the verdict.
    const QString text = Texts(words).join(u' ');
    for (const QString &line :
         { u"IF STATEMENT QUIZ: n n A QUESTION"_s, u"1. If x < 5 c b a INCORRECT 1."_s,
           u"1. If x < 5 xyz INCORRECT 1."_s,
           u"1. If x < 5 \u05DD \u05D5 \u05DC \u05E9 INCORRECT"_s })
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << " in " << text.toStdString();
    for (const Word &word : words) {
        if (word.Text == u"INCORRECT"_s) {
            EXPECT_NEAR(word.Box.left() - PrintableAreaLeft, 300, 1.5);
        }
    }
}

// Answers that end just short of a tab stop stand apart from their verdicts on paper: the verdict
// moves on to the next stop and leaves a gap of a few points.
TEST_F(DefaultTestPrinter, VerdictsStandApartFromAnswersEndingJustShortOfAStop)
{
    QFont bold14 = document.defaultFont();
    bold14.setBold(true);
    bold14.setPointSize(14);
    const std::vector<std::string> answers = AnswersEndingJustShortOfAStop(bold14, 2);
    ASSERT_EQ(answers.size(), 3);
    report.StartReport("Ann");
    for (std::size_t k = 0; k < answers.size(); ++k)
        report.AddResultLine(static_cast<int>(k + 1), "If x < 5", answers[k], "CORRECT");

    ASSERT_EQ(Print().State, u"completed"_s);
    const std::vector<Word> words = Words(PrintedFile());
    int verdicts = 0;
    for (std::size_t k = 1; k < words.size(); ++k) {
        if (words[k].Text != u"CORRECT"_s)
            continue;
        ++verdicts;
        const Word &before = words[k - 1];
        SCOPED_TRACE(before.Text.toStdString());
        EXPECT_EQ(before.Page, words[k].Page);
        EXPECT_NEAR(before.Box.top(), words[k].Box.top(), 1);
        EXPECT_GE(words[k].Box.left() - before.Box.right(), 3);
    }
    EXPECT_EQ(verdicts, 3);
}

TEST_F(DefaultTestPrinter, PrintingTwiceGivesTwoIdenticalJobs)
{
    WriteShortReport();
    std::vector<std::vector<Word>> printed;
    for (int time = 0; time < 2; ++time) {
        const Job job = Print();
        ASSERT_EQ(job.State, u"completed"_s) << SchedulerErrors();
        EXPECT_EQ(job.Name, u"IF Statement Quiz"_s);
        printed.push_back(Words(PrintedFile()));
    }
    EXPECT_FALSE(printed[0].empty());
    EXPECT_EQ(printed[0], printed[1]);
}

// A default printer named by the environment, for a queue the scheduler does not have, is not
// replaced by the scheduler's default; once it is gone the report prints as before.
TEST_F(DefaultTestPrinter, DefaultNamingAMissingQueueIsNotValid)
{
    WriteShortReport();
    for (const char *variable : { "PRINTER", "LPDEST" }) {
        SCOPED_TRACE(variable);
        const int lastId = LastJobId();
        qputenv(variable, "no-such-queue");
        ExpectPrintError("Printer selected is not valid");
        qunsetenv(variable);
        EXPECT_EQ(LastJobId(), lastId);
        EXPECT_EQ(Print().State, u"completed"_s) << SchedulerErrors();
    }
}

// Ticks every 10 ms while it lives and keeps the longest gap between two ticks: the longest time
// the event loop, and with it the window, was kept from running.
class EventLoopWatch
{
public:
    EventLoopWatch()
    {
        m_clock.start();
        m_timer.callOnTimeout([this] {
            const qint64 now = m_clock.elapsed();
            m_longestGap = std::max(m_longestGap, now - m_lastTick);
            m_lastTick = now;
            ++m_ticks;
        });
        m_timer.start(10);
    }

    int Ticks() const { return m_ticks; }
    qint64 LongestGapMs() const { return std::max(m_longestGap, m_clock.elapsed() - m_lastTick); }

private:
    QElapsedTimer m_clock;
    QTimer m_timer;
    qint64 m_lastTick = 0;
    qint64 m_longestGap = 0;
    int m_ticks = 0;
};

// A print server that takes connections and never answers: a Unix socket that listens, and
// nothing that reads from it.
class SilentServer
{
public:
    SilentServer() : m_socket(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = Path().toLocal8Bit();
        std::copy_n(path.constData(), path.size() + 1, address.sun_path);
        EXPECT_EQ(::bind(m_socket, reinterpret_cast<const sockaddr *>(&address), sizeof address),
                  0);
        EXPECT_EQ(::listen(m_socket, 16), 0);
    }
    ~SilentServer() { ::close(m_socket); }
    SilentServer(const SilentServer &) = delete;
    SilentServer &operator=(const SilentServer &) = delete;

    QString Path() const { return m_dir.filePath(u"silent.sock"_s); }

private:
    QTemporaryDir m_dir;
    int m_socket;
};

// Runs one of CUPS's own programs (an absolute path) against the test printer.
void RunCupsProgram(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    const bool finished = process.waitForFinished(30'000);
    EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
            << program.toStdString() << " " << arguments.join(u' ').toStdString() << ": "
            << process.readAllStandardError().toStdString();
}

const QString TestQueue = u"quiz-test"_s;

// What can go wrong with the print system while the report is printed.
enum class Fault { RejectingQueue, FailingDevice, PausedQueue, SilentServer, StoppedScheduler };

struct FaultCase
{
    Fault fault;
    const char *name;
    std::string message; // the error reported, or none
};

void PrintTo(const FaultCase &row, std::ostream *out)
{
    *out << row.name;
}

const std::string Unreachable(UnreachablePrinterMessage);

const FaultCase FaultCases[] = {
    { Fault::RejectingQueue, "RejectingQueue",
      RefusedJobMessage("quiz-test", "Destination \"quiz-test\" is not accepting jobs.") },
    { Fault::FailingDevice, "FailingDevice",
      FailedJobMessage("quiz-test",
                       "Stopping job because the scheduler could not open the output file.") },
    { Fault::PausedQueue, "PausedQueue", {} },
    { Fault::SilentServer, "SilentServer", Unreachable },
    { Fault::StoppedScheduler, "StoppedScheduler", Unreachable },
};

// Each fault is brought about on the test printer with CUPS's own tools, and undone after the
// print: a queue that rejects jobs, a device that cannot be opened, a paused queue, a print server
// that never answers, and a scheduler stopped by SIGSTOP.
class PrintFault : public Printing, public ::testing::WithParamInterface<FaultCase>
{
protected:
    ~PrintFault() override { Undo(); }

    void BringAbout()
    {
        switch (GetParam().fault) {
        case Fault::RejectingQueue:
            RunCupsProgram(u"/usr/sbin/cupsreject"_s, { TestQueue });
            break;
        case Fault::FailingDevice:
            RunCupsProgram(
                    u"/usr/sbin/lpadmin"_s,
                    { u"-p"_s, TestQueue, u"-v"_s, u"file:///no-such-folder/printed.pdf"_s });
            break;
        case Fault::PausedQueue:
            RunCupsProgram(u"/usr/sbin/cupsdisable"_s, { TestQueue });
            break;
        case Fault::SilentServer:
            m_silentServer.emplace();
            qputenv("CUPS_SERVER", m_silentServer->Path().toLocal8Bit());
            break;
        case Fault::StoppedScheduler:
            m_stoppedScheduler = SchedulerPid();
            ASSERT_EQ(::kill(static_cast<pid_t>(m_stoppedScheduler), SIGSTOP), 0);
            break;
        }
    }

    // Puts the test printer back as it was: running, answering, accepting, enabled, printing
    // to its file.
    void Undo()
    {
        if (m_stoppedScheduler != 0)
            ::kill(static_cast<pid_t>(m_stoppedScheduler), SIGCONT);
        m_stoppedScheduler = 0;
        qputenv("CUPS_SERVER", m_server);
        m_silentServer.reset();
        RunCupsProgram(u"/usr/sbin/cupsaccept"_s, { TestQueue });
        RunCupsProgram(u"/usr/sbin/lpadmin"_s,
                       { u"-p"_s, TestQueue, u"-v"_s, u"file://"_s + PrintedFile() });
        RunCupsProgram(u"/usr/sbin/cupsenable"_s, { TestQueue });
    }

    const QByteArray m_server = qgetenv("CUPS_SERVER");
    std::optional<SilentServer> m_silentServer;
    qint64 m_stoppedScheduler = 0;
};

TEST_P(PrintFault, IsReportedWithoutHoldingUpTheEventLoopAndGoesOnceUndone)
{
    const FaultCase &row = GetParam();
    WriteShortReport();
    const QString before = document.toHtml();
    const int lastId = LastJobId();
    BringAbout();

    EventLoopWatch watch;
    QElapsedTimer clock;
    clock.start();
    StartPrint();
    EXPECT_FALSE(report.PrintReport([](const PrintError &) {}))
            << "a second print started while the first was being handed over";
    if (row.message.empty()) {
        // The job waits in the queue, followed for a while, and nothing is reported.
        WaitForHandOver();
        QTest::qWait(2'000);
        EXPECT_EQ(failures, QStringList{});
    } else {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !failures.isEmpty(); }, 60'000));
        EXPECT_EQ(failures, QStringList{ QString::fromStdString(row.message) });
    }
    const qint64 elapsed = clock.elapsed();
    // A window whose event loop was held up for seconds would have looked frozen.
    EXPECT_GT(watch.Ticks(), 0);
    EXPECT_LT(watch.LongestGapMs(), 5'000);
    std::cout << row.name << ": outcome after " << elapsed << " ms, longest event loop gap "
              << watch.LongestGapMs() << " ms\n";
    RecordProperty("LongestEventLoopGapMs", static_cast<int>(watch.LongestGapMs()));
    if (row.message == Unreachable) {
        EXPECT_GE(elapsed, ReportPrinting::AnswerLimit.count());
    }
    failures.clear();

    Undo();
    if (row.fault == Fault::PausedQueue) {
        EXPECT_EQ(FinishedJobAfter(lastId).State, u"completed"_s) << "the waiting job";
    }
    RunCupsProgram(u"/usr/bin/cancel"_s, { u"-a"_s, TestQueue });
    EXPECT_EQ(document.toHtml(), before);
    EXPECT_EQ(Print().State, u"completed"_s);
}

INSTANTIATE_TEST_SUITE_P(TestPrinter, PrintFault, ::testing::ValuesIn(FaultCases),
                         [](const ::testing::TestParamInfo<FaultCase> &row) {
                             return std::string(row.param.name);
                         });

// Leaving the program destroys the report: a print held up by the print system stops at once,
// reports nothing, and leaves no job behind.
TEST(LeavingDuringAPrint, StopsTheHeldUpPrintAtOnce)
{
    SilentServer server;
    qputenv("CUPS_SERVER", server.Path().toLocal8Bit());
    QTextDocument document;
    auto report = std::make_unique<ResultReport>(&document);
    report->StartReport("Ann Smith");
    QStringList failures;
    ASSERT_TRUE(report->PrintReport([&failures](const PrintError &error) {
        failures.append(QString::fromUtf8(error.what()));
    }));
    QTest::qWait(500);
    ASSERT_TRUE(report->Printings().front().IsHandingOver());

    QElapsedTimer clock;
    clock.start();
    report.reset();
    std::cout << "destroyed while the print was held up, in " << clock.elapsed() << " ms\n";
    // Far less than the wait for an answer: the print did not run out its time.
    EXPECT_LT(clock.elapsed(), ReportPrinting::AnswerLimit.count() / 2);
    QTest::qWait(100);
    EXPECT_EQ(failures, QStringList{});
}

using PrinterWithoutDefault = Printing;

// The scheduler has a queue, but none is the default: the report is not sent to that queue.
TEST_F(PrinterWithoutDefault, ReportsNoDefaultPrinterAndPrintsNothing)
{
    WriteShortReport();
    ExpectPrintError("There is no default printer currently selected");
    EXPECT_EQ(JobIds(), QList<int>{});
}

using NoPrintSystem = Printing;

TEST_F(NoPrintSystem, ReportsNoDefaultPrinter)
{
    ASSERT_FALSE(QFile::exists(qEnvironmentVariable("CUPS_SERVER")));
    WriteShortReport();
    ExpectPrintError("There is no default printer currently selected");
}

} // namespace
