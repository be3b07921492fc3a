// SPDX-License-Identifier: MIT
#include "printing/Printer.h"

#include "printing/PrintMessages.h"
#include "support/EventLoopWatch.h"
#include "support/PrintingTest.h"
#include "support/QtPrinters.h"
#include "support/TestPrinter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <optional>
#include <string>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// Printing on the system's default destination, under the conditions CTest sets up: a private
// CUPS scheduler (tests/support/cups-test-server) named by CUPS_SERVER, with or without a default
// queue, or no scheduler at all; and the faults each test brings about on it.

namespace {

using namespace Qt::StringLiterals;
using namespace printing;
using namespace testsupport;

using DefaultTestPrinter = PrintingTest;

// A default printer named by the environment, for a queue the scheduler does not have, is not
// replaced by the scheduler's default; once it is gone the report prints as before.
TEST_F(DefaultTestPrinter, DefaultNamingAMissingQueueIsNotValid)
{
    WriteShortReport();
    for (const char *variable : { "PRINTER", "LPDEST" }) {
        SCOPED_TRACE(variable);
        const int lastId = LastJobId();
        qputenv(variable, "no-such-queue");
        ExpectPrintError(InvalidPrinterMessage);
        qunsetenv(variable);
        EXPECT_EQ(LastJobId(), lastId);
        EXPECT_EQ(Print().State, u"completed"_s) << SchedulerErrors();
    }
}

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

const std::string Unreachable = UnreachablePrinterMessage(Printer::AnswerLimit);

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
class PrintFault : public PrintingTest, public ::testing::WithParamInterface<FaultCase>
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
    if (row.message.empty()) {
        // The job waits in the queue, followed for a while, and nothing is reported.
        EXPECT_TRUE(recorder.WaitForOutcomes(1));
        QTest::qWait(2'000);
        EXPECT_EQ(recorder.Failures(), QStringList{});
    } else {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !recorder.Failures().isEmpty(); }, 60'000));
        EXPECT_EQ(recorder.Failures(), QStringList{ QString::fromStdString(row.message) });
    }
    const qint64 elapsed = clock.elapsed();
    // A window whose event loop was held up for seconds would have looked frozen.
    EXPECT_GT(watch.Ticks(), 0);
    EXPECT_LT(watch.LongestGapMs(), 5'000);
    std::cout << row.name << ": outcome after " << elapsed << " ms, longest event loop gap "
              << watch.LongestGapMs() << " ms\n";
    RecordProperty("LongestEventLoopGapMs", static_cast<int>(watch.LongestGapMs()));
    if (row.message == Unreachable) {
        EXPECT_GE(elapsed, std::chrono::milliseconds(Printer::AnswerLimit).count());
    }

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

// The pupil leaves: the printer is destroyed while the print is held up. It stops at once and
// reports nothing.
TEST(LeavingDuringAPrint, StopsTheHeldUpPrintAtOnce)
{
    SilentServer server;
    qputenv("CUPS_SERVER", server.Path().toLocal8Bit());
    QTextDocument document;
    report::ResultReport report(&document);
    report.StartReport("Ann Smith");
    auto printer = std::make_unique<Printer>();
    PrintRecorder recorder(*printer);
    printer->Print(report::JobTitle, report.PdfDrawing());
    QTest::qWait(500);
    ASSERT_TRUE(printer->IsHandingOver());

    QElapsedTimer clock;
    clock.start();
    printer.reset();
    std::cout << "destroyed while the print was held up, in " << clock.elapsed() << " ms\n";
    // Far less than the wait for an answer: the print did not run out its time.
    EXPECT_LT(clock.elapsed(), std::chrono::milliseconds(Printer::AnswerLimit).count() / 2);
    QTest::qWait(100);
    EXPECT_EQ(recorder.Failures(), QStringList{});
}

using PrinterWithoutDefault = PrintingTest;

// The scheduler has a queue, but none is the default: the report is not sent to that queue.
TEST_F(PrinterWithoutDefault, ReportsNoDefaultPrinterAndPrintsNothing)
{
    WriteShortReport();
    ExpectPrintError(NoDefaultPrinterMessage);
    EXPECT_EQ(JobIds(), QList<int>{});
}

using NoPrintSystem = PrintingTest;

TEST_F(NoPrintSystem, ReportsNoDefaultPrinter)
{
    ASSERT_FALSE(QFile::exists(qEnvironmentVariable("CUPS_SERVER")));
    WriteShortReport();
    ExpectPrintError(NoDefaultPrinterMessage);
}

} // namespace
