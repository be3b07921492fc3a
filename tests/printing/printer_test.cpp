// SPDX-License-Identifier: MIT
#include "printing/Printer.h"

#include "printing/PrintMessages.h"
#include "support/EventLoopWatch.h"
#include "support/PrintingTest.h"
#include "support/QtPrinters.h"
#include "support/ScopedEnvironment.h"
#include "support/TcpRelay.h"
#include "support/TestPrinter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <iostream>
#include <iterator>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// Printing on the system's default destination, under the conditions CTest sets up: a private
// CUPS scheduler (tests/support/cups-test-server) named by CUPS_SERVER, with or without a default
// queue, or no scheduler at all; and the faults each test brings about on it. Each case that
// waits for an outcome prints the time it took and the event loop's longest freeze meanwhile.

namespace {

using namespace Qt::StringLiterals;
using namespace printing;
using namespace testsupport;
using namespace std::chrono_literals;

const QString TestQueue = u"quiz-test"_s;
const std::string Unreachable = UnreachablePrinterMessage(Printer::AnswerLimit);
constexpr qint64 AnswerLimitMs = std::chrono::milliseconds(Printer::AnswerLimit).count();
// A message about a silent print system comes before a second limit could have passed.
constexpr qint64 BeforeASecondLimitMs = 15'000;

QString Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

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

// Jobs queued after job `lastId`.
std::vector<int> JobsAfter(int lastId)
{
    const QList<int> all = JobIds();
    std::vector<int> ids;
    std::copy_if(all.begin(), all.end(), std::back_inserter(ids),
                 [lastId](int id) { return id > lastId; });
    return ids;
}

// A print system's time to an outcome, and how long the event loop was held up meanwhile.
class Timing
{
public:
    Timing() { m_clock.start(); }

    qint64 ElapsedMs() const { return m_clock.elapsed(); }

    // Prints both for `what`, and expects no freeze a pupil would see.
    void Report(const std::string &what) const
    {
        std::cout << what << ": outcome after " << m_clock.elapsed()
                  << " ms, longest event loop gap " << m_watch.LongestGapMs() << " ms\n";
        EXPECT_GT(m_watch.Ticks(), 0);
        EXPECT_LT(m_watch.LongestGapMs(), 5'000);
    }

private:
    QElapsedTimer m_clock;
    EventLoopWatch m_watch;
};

// A home folder whose ~/.cups/lpoptions holds `lpoptions`, for as long as the object lives.
class HomeWithSavedOptions
{
public:
    explicit HomeWithSavedOptions(const QByteArray &lpoptions)
    {
        EXPECT_TRUE(QDir(m_home.path()).mkdir(u".cups"_s));
        QFile file(m_home.filePath(u".cups/lpoptions"_s));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lpoptions);
    }

    QString Path() const { return m_home.path(); }

private:
    QTemporaryDir m_home;
    ScopedEnvironment m_variable{ "HOME", m_home.path().toLocal8Bit() };
};

// The attributes that a job carries whoever created it: those a scheduler records of its own
// (its id, times, progress, the document's supplied type and name) are left out.
std::map<QString, QString> RequestedAttributes(std::map<QString, QString> attributes)
{
    static const std::set<QString> ownRecords{
        u"job-id"_s,
        u"job-uri"_s,
        u"job-uuid"_s,
        u"job-more-info"_s,
        u"job-printer-up-time"_s,
        u"job-state"_s,
        u"job-state-reasons"_s,
        u"job-state-message"_s,
        u"job-printer-state-message"_s,
        u"job-printer-state-reasons"_s,
        u"job-impressions-completed"_s,
        u"job-media-sheets-completed"_s,
        u"job-media-progress"_s,
        u"job-k-octets"_s,
        u"job-preserved"_s,
        u"number-of-documents"_s,
        u"document-format-supplied"_s,
        u"document-format-detected"_s,
        u"document-name-supplied"_s,
    };
    std::erase_if(attributes, [](const auto &attribute) {
        return ownRecords.contains(attribute.first) || attribute.first.startsWith(u"time-at-"_s)
                || attribute.first.startsWith(u"date-time-at-"_s);
    });
    return attributes;
}

using DefaultTestPrinter = PrintingTest;

// A default printer named by the environment or by the pupil's lpoptions, for a queue the
// scheduler does not have, is not replaced by the scheduler's default; once it is gone the
// report prints as before.
TEST_F(DefaultTestPrinter, DefaultNamingAMissingQueueIsNotValid)
{
    WriteShortReport();
    const std::pair<const char *, QByteArray> namings[] = {
        { "PRINTER", "no-such-queue" },
        { "LPDEST", "no-such-queue" },
        { "HOME", {} },
    };
    for (const auto &[variable, value] : namings) {
        SCOPED_TRACE(variable);
        const int lastId = LastJobId();
        {
            std::optional<HomeWithSavedOptions> home;
            std::optional<ScopedEnvironment> naming;
            if (value.isNull())
                home.emplace("Default no-such-queue\n");
            else
                naming.emplace(variable, value);
            ExpectPrintError(InvalidPrinterMessage);
        }
        EXPECT_EQ(LastJobId(), lastId);
        EXPECT_EQ(Print().State, u"completed"_s) << SchedulerErrors();
    }
}

// Prints asked for while an earlier one is being handed over wait for it: each is one job, in
// the order asked, and the printer is idle once, after the last.
TEST_F(DefaultTestPrinter, PrintsEachRequestAsOneJobInTheOrderAsked)
{
    WriteShortReport();
    const int lastId = LastJobId();
    const QStringList titles{ u"first"_s, u"second"_s, u"third"_s };
    for (const QString &title : titles)
        printer.Print(title, report.PdfDrawing());
    EXPECT_TRUE(printer.IsHandingOver());
    ASSERT_TRUE(recorder.WaitForOutcomes(3));
    EXPECT_EQ(recorder.Failures(), QStringList{});
    EXPECT_FALSE(printer.IsHandingOver());
    EXPECT_TRUE(QTest::qWaitFor([this] { return recorder.Idles() > 0; }));
    EXPECT_EQ(recorder.Idles(), 1);

    const std::vector<Job> jobs = FinishedJobsAfter(lastId, 3);
    ASSERT_EQ(jobs.size(), 3U);
    for (std::size_t k = 0; k < jobs.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(jobs[k].State, u"completed"_s) << SchedulerErrors();
        EXPECT_EQ(jobs[k].Name, titles[static_cast<qsizetype>(k)]);
        EXPECT_EQ(recorder.HandOvers()[k].Printer, TestQueue);
        EXPECT_EQ(recorder.HandOvers()[k].JobId, jobs[k].Id);
    }
}

// A document that cannot be drawn fails its print with the drawing's own message, and leaves
// nothing on the print system; the next print goes as usual.
TEST_F(DefaultTestPrinter, DrawingThatFailsIsReported)
{
    WriteShortReport();
    const int lastId = LastJobId();
    printer.Print(report::JobTitle, [](const Paper &) -> QByteArray {
        throw std::runtime_error("The report could not be drawn");
    });
    ASSERT_TRUE(recorder.WaitForOutcomes(1));
    EXPECT_EQ(recorder.Failures(), QStringList{ u"The report could not be drawn"_s });
    EXPECT_EQ(JobsAfter(lastId), std::vector<int>{});
    EXPECT_EQ(Print().State, u"completed"_s) << SchedulerErrors();
}

// A pupil's saved options (~/.cups/lpoptions) for the default queue, or for an instance of it.
struct SavedOptionsCase
{
    const char *name;
    QByteArray lpoptions;
    QString mediaAttribute; // the job attribute that names the paper
    QString media; // its value
    QSizeF page; // the paper, in points
    qreal printableLeft; // where the printable area starts on it, in points
};

void PrintTo(const SavedOptionsCase &row, std::ostream *out)
{
    *out << row.name;
}

// A5 is printable from 30 pt in; Executive's printable area, as the queue gives it, has margins
// adding up to more than the paper, so the report takes margins of 10 mm (28.35 pt).
const SavedOptionsCase SavedOptionsCases[] = {
    { "CopiesAndMedia",
      "Dest quiz-test copies=2 media=A5\n",
      u"media"_s,
      u"A5"_s,
      { 420, 595 },
      30 },
    { "CopiesAndPageSize",
      "Dest quiz-test copies=2 PageSize=A5\n",
      u"PageSize"_s,
      u"A5"_s,
      { 420, 595 },
      30 },
    // As `lpoptions -p quiz-test/twice -o copies=2 -o media=... -d quiz-test/twice` writes it.
    { "Instance",
      "Default quiz-test/twice copies=2 media=iso_a5_148x210mm\n",
      u"media"_s,
      u"iso_a5_148x210mm"_s,
      { 420, 595 },
      30 },
    { "MarginsLargerThanThePaper",
      "Dest quiz-test copies=2 media=Executive\n",
      u"media"_s,
      u"Executive"_s,
      { 522, 756 },
      28.35 },
};

class SavedOptions : public PrintingTest, public ::testing::WithParamInterface<SavedOptionsCase>
{
};

// The job carries the saved options, as `lp` applies them to the same document with the same
// settings; and the report is laid out for the paper they choose.
TEST_P(SavedOptions, GoIntoTheJobAsLpPutsThemAndChooseThePaper)
{
    const SavedOptionsCase &row = GetParam();
    const HomeWithSavedOptions home(row.lpoptions);
    SCOPED_TRACE(home.Path().toStdString());
    WriteShortReport();
    Timing timing;
    const Job job = Print();
    timing.Report(row.name);
    ASSERT_EQ(job.State, u"completed"_s) << SchedulerErrors();

    const std::map<QString, QString> attributes = JobAttributeValues(job.Id);
    EXPECT_EQ(attributes.at(u"copies"_s), u"2"_s);
    EXPECT_EQ(attributes.at(row.mediaAttribute), row.media);

    const std::vector<QSizeF> pages = PageSizes(PrintedFile());
    ASSERT_EQ(pages.size(), 1U);
    EXPECT_NEAR(pages[0].width(), row.page.width(), 1);
    EXPECT_NEAR(pages[0].height(), row.page.height(), 1);
    // The first column is 50 points in from the left edge of the printable area.
    const std::vector<Word> words = Words(PrintedFile());
    const Word *score = FindWord(words, u"Score:"_s);
    ASSERT_NE(score, nullptr);
    EXPECT_NEAR(score->Box.left(), row.printableLeft + 50, 1.5);

    // The same document printed with lp, in the same home folder.
    QTemporaryDir dir;
    const QString document = dir.filePath(u"report.pdf"_s);
    ASSERT_TRUE(QFile::copy(PrintedFile(), document));
    const int lastId = LastJobId();
    RunCupsProgram(u"/usr/bin/lp"_s, { u"-t"_s, report::JobTitle, document });
    const Job byLp = FinishedJobAfter(lastId);
    ASSERT_EQ(byLp.State, u"completed"_s) << SchedulerErrors();
    EXPECT_EQ(RequestedAttributes(attributes), RequestedAttributes(JobAttributeValues(byLp.Id)));
}

INSTANTIATE_TEST_SUITE_P(TestPrinter, SavedOptions, ::testing::ValuesIn(SavedOptionsCases),
                         [](const ::testing::TestParamInfo<SavedOptionsCase> &row) {
                             return std::string(row.param.name);
                         });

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

// A print server whose host has gone: a loopback port whose queue of connections waiting to be
// accepted is full, so that a further connect waits for an answer that never comes.
class FullAcceptQueue
{
public:
    FullAcceptQueue() : m_listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(m_listener, reinterpret_cast<const sockaddr *>(&address), sizeof address),
                  0);
        EXPECT_EQ(::listen(m_listener, 0), 0);
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        // Connections that are never accepted fill the queue.
        for (int &waiting : m_waiting) {
            waiting = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            const int connecting = ::connect(waiting, reinterpret_cast<const sockaddr *>(&address),
                                             sizeof address);
            EXPECT_TRUE(connecting == 0 || errno == EINPROGRESS);
        }
    }
    ~FullAcceptQueue()
    {
        for (const int waiting : m_waiting)
            ::close(waiting);
        ::close(m_listener);
    }
    FullAcceptQueue(const FullAcceptQueue &) = delete;
    FullAcceptQueue &operator=(const FullAcceptQueue &) = delete;

    QByteArray Server() const { return "127.0.0.1:" + QByteArray::number(m_port); }

private:
    int m_listener;
    std::array<int, 3> m_waiting{};
    unsigned short m_port = 0;
};

// What can go wrong with the print system while the report is printed.
enum class Fault {
    RejectingQueue,
    FailingDevice,
    PausedQueue,
    HostGone,
    SilentServer,
    StoppedScheduler,
    SilentAtTheJobsRequest,
    RestartThenFailure,
};

struct FaultCase
{
    Fault fault;
    const char *name;
    std::string message; // the error reported, or none
    int jobs; // the jobs left on the scheduler
};

void PrintTo(const FaultCase &row, std::ostream *out)
{
    *out << row.name;
}

const std::string DeviceFailure = FailedJobMessage(
        "quiz-test", "Stopping job because the scheduler could not open the output file.");

const FaultCase FaultCases[] = {
    { Fault::RejectingQueue, "RejectingQueue",
      RefusedJobMessage("quiz-test", "Destination \"quiz-test\" is not accepting jobs."), 0 },
    { Fault::FailingDevice, "FailingDevice", DeviceFailure, 1 },
    { Fault::PausedQueue, "PausedQueue", {}, 1 },
    { Fault::HostGone, "HostGone", Unreachable, 0 },
    { Fault::SilentServer, "SilentServer", Unreachable, 0 },
    { Fault::StoppedScheduler, "StoppedScheduler", Unreachable, 0 },
    { Fault::SilentAtTheJobsRequest, "SilentAtTheJobsRequest", Unreachable, 0 },
    { Fault::RestartThenFailure, "RestartThenFailure", DeviceFailure, 1 },
};

// Each fault is brought about on the test printer with CUPS's own tools, and undone after the
// print: a queue that rejects jobs, a device that cannot be opened, a paused queue, a print
// server's host that has gone, a print server that never answers, a scheduler stopped by SIGSTOP, a relay that swallows the job's request,
// and a scheduler restarted while the job waits in a paused queue, whose device then fails.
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
            SetFailingDevice();
            break;
        case Fault::PausedQueue:
        case Fault::RestartThenFailure:
            RunCupsProgram(u"/usr/sbin/cupsdisable"_s, { TestQueue });
            break;
        case Fault::HostGone:
            m_fullQueue.emplace();
            qputenv("CUPS_SERVER", m_fullQueue->Server());
            break;
        case Fault::SilentServer:
            m_silentServer.emplace();
            qputenv("CUPS_SERVER", m_silentServer->Path().toLocal8Bit());
            break;
        case Fault::StoppedScheduler:
            m_stoppedScheduler = SchedulerPid();
            // A pid of 0 would stop the test's own process group.
            ASSERT_GT(m_stoppedScheduler, 0);
            ASSERT_EQ(::kill(static_cast<pid_t>(m_stoppedScheduler), SIGSTOP), 0);
            break;
        case Fault::SilentAtTheJobsRequest:
            m_relay.emplace(SchedulerTcpPort(), TcpRelay::AtPrintJob::Swallow);
            qputenv("CUPS_SERVER", "127.0.0.1:" + QByteArray::number(m_relay->Port()));
            break;
        }
    }

    // While the job is followed after its hand-over.
    void BringAboutLater()
    {
        if (GetParam().fault != Fault::RestartThenFailure)
            return;
        RestartScheduler();
        SetFailingDevice();
        RunCupsProgram(u"/usr/sbin/cupsenable"_s, { TestQueue });
    }

    static void SetFailingDevice()
    {
        RunCupsProgram(u"/usr/sbin/lpadmin"_s,
                       { u"-p"_s, TestQueue, u"-v"_s, u"file:///no-such-folder/printed.pdf"_s });
    }

    // Puts the test printer back as it was: running, answering, accepting, enabled, printing
    // to its file.
    void Undo()
    {
        if (m_stoppedScheduler > 0)
            ::kill(static_cast<pid_t>(m_stoppedScheduler), SIGCONT);
        m_stoppedScheduler = 0;
        qputenv("CUPS_SERVER", m_server);
        m_silentServer.reset();
        m_fullQueue.reset();
        m_relay.reset();
        RunCupsProgram(u"/usr/sbin/cupsaccept"_s, { TestQueue });
        RunCupsProgram(u"/usr/sbin/lpadmin"_s,
                       { u"-p"_s, TestQueue, u"-v"_s, u"file://"_s + PrintedFile() });
        RunCupsProgram(u"/usr/sbin/cupsenable"_s, { TestQueue });
    }

    const QByteArray m_server = qgetenv("CUPS_SERVER");
    std::optional<SilentServer> m_silentServer;
    std::optional<FullAcceptQueue> m_fullQueue;
    std::optional<TcpRelay> m_relay;
    qint64 m_stoppedScheduler = 0;
};

TEST_P(PrintFault, IsReportedWithoutHoldingUpTheEventLoopAndGoesOnceUndone)
{
    const FaultCase &row = GetParam();
    WriteShortReport();
    const QString before = document.toHtml();
    const int lastId = LastJobId();
    BringAbout();

    std::optional<Timing> timing(std::in_place);
    StartPrint();
    if (row.fault == Fault::RestartThenFailure) {
        ASSERT_TRUE(recorder.WaitForOutcomes(1));
        BringAboutLater();
        // Timed from the failure, after the restart (which holds the event loop up here).
        timing.emplace();
    }
    if (row.message.empty()) {
        // The job waits in the queue, followed for a while, and nothing is reported.
        EXPECT_TRUE(recorder.WaitForOutcomes(1));
        QTest::qWait(2'000);
        EXPECT_EQ(recorder.Failures(), QStringList{});
    } else {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !recorder.Failures().isEmpty(); }, 60'000));
        EXPECT_EQ(recorder.Failures(), QStringList{ Text(row.message) });
    }
    timing->Report(row.name);
    if (row.message == Unreachable) {
        EXPECT_GE(timing->ElapsedMs(), AnswerLimitMs);
        EXPECT_LT(timing->ElapsedMs(), BeforeASecondLimitMs);
    }

    Undo();
    if (row.fault == Fault::PausedQueue) {
        EXPECT_EQ(FinishedJobAfter(lastId).State, u"completed"_s) << "the waiting job";
    }
    EXPECT_EQ(JobsAfter(lastId).size(), row.jobs);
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
    const ScopedEnvironment silent("CUPS_SERVER", server.Path().toLocal8Bit());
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
    EXPECT_LT(clock.elapsed(), AnswerLimitMs / 2);
    QTest::qWait(100);
    EXPECT_EQ(recorder.Failures(), QStringList{});
}

// A report and how its job's request is held up on the way to the test printer.
struct HeldHandOverCase
{
    const char *name;
    TcpRelay::AtPrintJob holding;
    qsizetype documentBytes; // the document padded to this size, or as drawn
};

void PrintTo(const HeldHandOverCase &row, std::ostream *out)
{
    *out << row.name;
}

const HeldHandOverCase HeldHandOverCases[] = {
    // The request reaches the scheduler, which asks for the body; the question never comes back.
    { "ShortReport", TcpRelay::AtPrintJob::WithholdAnswers, 0 },
    // Only the start of the body reaches the scheduler; the rest fills the socket buffers.
    { "ReportTooLargeForTheSocketBuffers", TcpRelay::AtPrintJob::StallRequest,
      qsizetype{ 32 } * 1024 * 1024 },
};

class LeavingDuringTheHandOver : public PrintingTest,
                                 public ::testing::WithParamInterface<HeldHandOverCase>
{
};

// The printer destroyed while the job's request is held up leaves no job on the scheduler, even
// once the hold is released: the request never becomes whole.
TEST_P(LeavingDuringTheHandOver, LeavesNoJob)
{
    const HeldHandOverCase &row = GetParam();
    WriteShortReport();
    const int lastId = LastJobId();
    TcpRelay relay(SchedulerTcpPort(), row.holding, std::size_t{ 64 } * 1024);
    const ScopedEnvironment throughRelay("CUPS_SERVER",
                                         "127.0.0.1:" + QByteArray::number(relay.Port()));
    Timing timing;
    auto held = std::make_unique<Printer>();
    PrintRecorder heldRecorder(*held);
    const auto draw = report.PdfDrawing();
    held->Print(report::JobTitle, [&draw, &row](const Paper &paper) {
        QByteArray pdf = draw(paper);
        // Blank space after the end of the PDF, which readers ignore.
        if (row.documentBytes > pdf.size())
            pdf.append(QByteArray(row.documentBytes - pdf.size(), ' '));
        return pdf;
    });
    ASSERT_TRUE(QTest::qWaitFor([&relay] { return relay.IsHolding(); }, 30'000));
    ASSERT_TRUE(QTest::qWaitFor([] { return !RequestsBeingReceived().isEmpty(); }, 30'000))
            << "the scheduler never had the request";
    const QStringList received = RequestsBeingReceived();
    // Longer than libcups's own requests wait for the scheduler's "100 Continue" before they send
    // the body anyway: a hand-over that did so would have sent the whole request by now.
    QTest::qWait(2'000);

    QElapsedTimer clock;
    clock.start();
    held.reset();
    const qint64 destroyed = clock.elapsed();
    EXPECT_LT(destroyed, AnswerLimitMs / 2);
    relay.Release();
    clock.restart();
    EXPECT_TRUE(QTest::qWaitFor([] { return RequestsBeingReceived().isEmpty(); }, 30'000))
            << "the scheduler still receives " << RequestsBeingReceived().join(u' ').toStdString();
    std::cout << row.name << ": printer destroyed in " << destroyed
              << " ms while the scheduler received the request in "
              << received.join(u' ').toStdString() << "; that request dropped " << clock.elapsed()
              << " ms after the hold was released\n";
    EXPECT_EQ(JobsAfter(lastId), std::vector<int>{});
    EXPECT_EQ(heldRecorder.Outcomes(), 0);
    timing.Report(row.name);
}

INSTANTIATE_TEST_SUITE_P(TestPrinter, LeavingDuringTheHandOver,
                         ::testing::ValuesIn(HeldHandOverCases),
                         [](const ::testing::TestParamInfo<HeldHandOverCase> &row) {
                             return std::string(row.param.name);
                         });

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

// Run where the CUPS client library cannot be loaded: LD_LIBRARY_PATH names a folder whose
// libcups.so.2 is an empty file, which the dynamic linker finds first and cannot load.
using LibraryMissing = PrintingTest;

TEST_F(LibraryMissing, IsReportedAsSuch)
{
    void *const library = dlopen("libcups.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (library)
        dlclose(library);
    ASSERT_EQ(library, nullptr) << "libcups can be loaded here";
    WriteShortReport();
    Timing timing;
    ExpectPrintError(LibraryMissingMessage);
    timing.Report("LibraryMissing");
}

} // namespace
