// SPDX-License-Identifier: MIT
#include "printing/PrintQueue.h"

#include "support/Command.h"
#include "support/EventLoopWatch.h"
#include "support/PrintServers.h"
#include "support/PrintingTest.h"
#include "support/QStringPrintTo.h"
#include "support/ScopedEnvironment.h"
#include "support/TcpRelay.h"
#include "support/TestPrinter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <iterator>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <pwd.h>
#include <unistd.h>

// Printing on the system's default destination, under the conditions CTest sets up: a private
// CUPS scheduler (tests/support/cups-test-server) named by CUPS_SERVER, with or without a default
// queue, or no scheduler at all; and the faults each test brings about on it. Each case that
// waits for an outcome prints the time it took and the event loop's longest freeze meanwhile.

namespace {

using namespace Qt::StringLiterals;
using namespace printing;
using printout::Paper;
using namespace testsupport;
using namespace std::chrono_literals;

// A table's row, as GoogleTest names its case.
template <typename Row>
std::string NameOf(const ::testing::TestParamInfo<Row> &row)
{
    return row.param.name;
}

const QString TestQueue = u"quiz-test"_s;
// What the pupil reads, written out here rather than built by the code under test.
const std::string NoDefaultPrinter = "There is no default printer currently selected";
const std::string InvalidPrinter = "Printer selected is not valid";
const std::string Unanswered =
        "The printer cannot be reached: the print system did not answer within 10 seconds";
// {server} stands for the address the test's print server has.
const std::string ServerUnreachable =
        "The print server \"{server}\" named in the print settings could not be reached";
const std::string ConnectionLost =
        "The report could not be sent: the connection to the print system was lost";
const std::string LostOnceSent = "The connection to the print system was lost just after the "
                                 "report was sent: it may print all the same";
const std::string UnansweredOnceSent = "The print system took the report, then did not answer "
                                       "within 10 seconds: it may print all the same";
// The times these tests expect are what a fault would take, not how fast the machine is: a
// failure told at once comes before the response limit could have run out, a silence is told before
// a second limit could have, and a window held up by a silent print system would be frozen for
// all its silence.
constexpr qint64 ResponseLimitMs = std::chrono::milliseconds(ResponseLimit).count();

QString Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Runs one of CUPS's own programs (an absolute path) against the test printer.
void RunCupsProgram(const QString &program, const QStringList &arguments)
{
    std::vector<std::string> command{ program.toStdString() };
    std::transform(arguments.begin(), arguments.end(), std::back_inserter(command),
                   [](const QString &argument) { return argument.toStdString(); });
    const ProgramResult run = RunProgram(command);
    EXPECT_EQ(run.status, 0) << program.toStdString() << " " << arguments.join(u' ').toStdString()
                             << ": " << run.errors;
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

    // Prints both for `what`.
    void Report(const std::string &what) const
    {
        std::cout << what << ": outcome after " << m_clock.elapsed()
                  << " ms, longest event loop gap " << m_watch.LongestGapMs() << " ms\n";
    }

    // Expects the event loop to have run on through a silence of the print system that lasted
    // `silenceMs`: a window held up by the print would have been frozen for all of it.
    void ExpectRunningThroughSilence(qint64 silenceMs) const
    {
        EXPECT_GT(m_watch.Ticks(), 0);
        EXPECT_LT(m_watch.LongestGapMs(), silenceMs);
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
            ExpectPrintError(InvalidPrinter);
        }
        EXPECT_EQ(LastJobId(), lastId);
        EXPECT_EQ(Print().State, u"completed"_s) << SchedulerErrors();
    }
}

// Prints asked for while an earlier one is being handed over wait for it: each is one job, in
// the order asked, and the queue is idle once, after the last.
TEST_F(DefaultTestPrinter, PrintsEachRequestAsOneJobInTheOrderAsked)
{
    WriteShortReport();
    const int lastId = LastJobId();
    const QStringList titles{ u"first"_s, u"second"_s, u"third"_s };
    for (const QString &title : titles)
        queue.Print(title, report.PdfDrawing());
    EXPECT_TRUE(queue.IsHandingOver());
    ASSERT_TRUE(recorder.WaitForOutcomes(3));
    EXPECT_EQ(recorder.Failures(), QStringList{});
    EXPECT_FALSE(queue.IsHandingOver());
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
    queue.Print(report::JobTitle, [](const Paper &) -> QByteArray {
        throw std::runtime_error("The report could not be drawn");
    });
    ASSERT_TRUE(recorder.WaitForOutcomes(1));
    EXPECT_EQ(recorder.Failures(), QStringList{ u"The report could not be drawn"_s });
    EXPECT_EQ(JobsAfter(lastId), std::vector<int>{});
    EXPECT_EQ(Print().State, u"completed"_s) << SchedulerErrors();
}

// A failure that is no fault of the printer's is not told as one.
TEST_F(DefaultTestPrinter, UnexpectedFailureIsNotAnInvalidPrinter)
{
    WriteShortReport();
    const int lastId = LastJobId();
    queue.Print(report::JobTitle, [](const Paper &) -> QByteArray { throw 42; });
    ASSERT_TRUE(recorder.WaitForOutcomes(1));
    EXPECT_EQ(recorder.Failures(),
              QStringList{ u"The report could not be printed: the report could not be drawn"_s });
    EXPECT_EQ(JobsAfter(lastId), std::vector<int>{});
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
    // A size, then a type or a source, as CUPS documents the option: the paper is the size's.
    { "MediaWithSource",
      "Dest quiz-test copies=2 media=A5,Upper\n",
      u"media"_s,
      u"A5,Upper"_s,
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
                         NameOf<SavedOptionsCase>);

// What can go wrong with the print system while the report is printed.
enum class Fault {
    RejectingQueue,
    FailingDevice,
    AbortingDevice,
    PausedQueue,
    PrinterStoppedOnAnError,
    HostGone,
    RefusingServer,
    RefusingLocalhost,
    ClosingServer,
    SilentServer,
    StoppedScheduler,
    SilentAtTheJobsRequest,
    ResetAtTheJobsRequest,
    DroppedOnceTheRequestWasWhole,
    SilentOnceTheRequestWasWhole,
    ExpectationFailed,
    UpgradeRequired,
    RestartThenFailure,
    HeldUpWhileFollowedThenFailure,
};

struct FaultCase
{
    Fault fault;
    const char *name;
    std::string message; // the error reported, or none
    int jobs; // the jobs left on the scheduler
    bool atOnce = false; // reported before the response limit could have run out
    std::chrono::seconds responseLimit = ResponseLimit; // the print queue's
};

// Faults brought about while the job is followed, once handed over.
bool ComesLater(Fault fault)
{
    return fault == Fault::RestartThenFailure || fault == Fault::HeldUpWhileFollowedThenFailure;
}

// Reads of a waiting job are at most 8 s apart: a scheduler held up for longer than that and a
// short response limit has left at least one read unanswered for that limit.
constexpr std::chrono::seconds ShortResponseLimit{ 2 };
constexpr std::chrono::seconds HeldUpLongerThanAReadWaits{ 8 + 2 * ShortResponseLimit.count() };

void PrintTo(const FaultCase &row, std::ostream *out)
{
    *out << row.name;
}

const std::string DeviceFailure = "The printer \"quiz-test\" could not print the report: Stopping "
                                  "job because the scheduler could not open the output file.";

const FaultCase FaultCases[] = {
    { Fault::RejectingQueue, "RejectingQueue",
      "The printer \"quiz-test\" refused the report: Destination \"quiz-test\" is not accepting "
      "jobs.",
      0 },
    { Fault::FailingDevice, "FailingDevice", DeviceFailure, 1 },
    { Fault::AbortingDevice, "AbortingDevice",
      "The printer \"quiz-test\" could not print the report: The printer is not responding.", 1 },
    { Fault::PausedQueue, "PausedQueue", {}, 1 },
    { Fault::PrinterStoppedOnAnError, "PrinterStoppedOnAnError", {}, 1 },
    { Fault::HostGone, "HostGone", Unanswered, 0 },
    { Fault::RefusingServer, "RefusingServer", ServerUnreachable, 0, true },
    { Fault::RefusingLocalhost, "RefusingLocalhost", NoDefaultPrinter, 0, true },
    { Fault::ClosingServer, "ClosingServer", ServerUnreachable, 0, true },
    { Fault::SilentServer, "SilentServer", Unanswered, 0 },
    { Fault::StoppedScheduler, "StoppedScheduler", Unanswered, 0 },
    { Fault::SilentAtTheJobsRequest, "SilentAtTheJobsRequest", Unanswered, 0 },
    { Fault::ResetAtTheJobsRequest, "ResetAtTheJobsRequest", ConnectionLost, 0, true },
    { Fault::DroppedOnceTheRequestWasWhole, "DroppedOnceTheRequestWasWhole", LostOnceSent, 1,
      true },
    // The scheduler makes the job, which prints once.
    { Fault::SilentOnceTheRequestWasWhole, "SilentOnceTheRequestWasWhole", UnansweredOnceSent, 1 },
    // The request goes again, as libcups's own go: without "Expect: 100-continue", or on an
    // encrypted connection. The job prints once.
    { Fault::ExpectationFailed, "ExpectationFailed", {}, 1 },
    { Fault::UpgradeRequired, "UpgradeRequired", {}, 1 },
    { Fault::RestartThenFailure, "RestartThenFailure", DeviceFailure, 1 },
    // Longer than a short limit of following would follow, and with reads cut short.
    { Fault::HeldUpWhileFollowedThenFailure, "HeldUpWhileFollowedThenFailure", DeviceFailure, 1,
      false, ShortResponseLimit },
};

// Each fault is brought about on the test printer with CUPS's own tools, and undone after the
// print: a queue that rejects jobs, a device that cannot be opened (the printer stops the job),
// a device that does not answer (the printer aborts the job), a paused queue, a printer stopped
// on an error while the job waits, a print server's host that has gone, a print server that
// refuses the connection (also where it stands for this machine's own print system, as
// "localhost"), one that closes it, one that never answers, a scheduler stopped by
// SIGSTOP, a relay that swallows the job's request, one that resets the connection at that
// request, one that drops it once the request went whole (with saved options that name the paper
// by a name the printer's own list lacks), one that withholds the scheduler's answer to the whole
// request, a scheduler restarted while the job waits in a
// paused queue, whose device then fails, and one held up for longer than a read of the job waits
// (the print queue's response limit), which then fails it too.
class PrintFault : public PrintingTest, public ::testing::WithParamInterface<FaultCase>
{
protected:
    PrintFault() : PrintingTest(GetParam().responseLimit) { }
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
        case Fault::AbortingDevice:
            // The scheduler's IPP backend, sent to a printer that refuses connections, fails
            // after a second; the printer's error policy then aborts the job.
            m_server.emplace(TcpServer::Kind::Refusing);
            RunCupsProgram(u"/usr/sbin/lpadmin"_s,
                           { u"-p"_s, TestQueue, u"-o"_s, u"printer-error-policy=abort-job"_s,
                             u"-v"_s,
                             u"ipp://%1/printers/gone?contimeout=1"_s.arg(
                                     QString::fromLatin1(m_server->Server())) });
            break;
        case Fault::PausedQueue:
        case Fault::RestartThenFailure:
        case Fault::HeldUpWhileFollowedThenFailure:
            RunCupsProgram(u"/usr/sbin/cupsdisable"_s, { TestQueue });
            break;
        case Fault::PrinterStoppedOnAnError:
            // The scheduler's IPP backend, sent to a queue that does not exist, stops the
            // printer with an error, and the job waits.
            RunCupsProgram(
                    u"/usr/sbin/lpadmin"_s,
                    { u"-p"_s, TestQueue, u"-v"_s,
                      u"ipp://127.0.0.1:%1/printers/no-such-queue"_s.arg(SchedulerTcpPort()) });
            break;
        case Fault::HostGone:
            UseServer(TcpServer::Kind::Gone);
            break;
        case Fault::RefusingServer:
            UseServer(TcpServer::Kind::Refusing);
            break;
        case Fault::RefusingLocalhost:
            // Where libcups looks for this machine's own print system when nothing else is named.
            m_server.emplace(TcpServer::Kind::Refusing);
            qputenv("CUPS_SERVER", "localhost:" + QByteArray::number(m_server->Port()));
            break;
        case Fault::ClosingServer:
            UseServer(TcpServer::Kind::Closing);
            break;
        case Fault::SilentServer:
            m_silentServer.emplace();
            qputenv("CUPS_SERVER", m_silentServer->Path().toLocal8Bit());
            break;
        case Fault::StoppedScheduler:
            m_heldUp.emplace();
            break;
        case Fault::SilentAtTheJobsRequest:
            UseRelay(TcpRelay::AtPrintJob::Swallow);
            break;
        case Fault::ResetAtTheJobsRequest:
            UseRelay(TcpRelay::AtPrintJob::Reset);
            break;
        case Fault::SilentOnceTheRequestWasWhole:
            UseRelay(TcpRelay::AtPrintJob::SilentOnceWhole);
            break;
        case Fault::ExpectationFailed:
            UseRelay(TcpRelay::AtPrintJob::ExpectationFailed);
            break;
        case Fault::UpgradeRequired:
            // libcups keeps the certificate of a server it trusts on first use in ~/.cups/ssl.
            m_home.emplace("");
            UseRelay(TcpRelay::AtPrintJob::UpgradeRequired);
            break;
        case Fault::DroppedOnceTheRequestWasWhole:
            // "A5" is the printer driver's name of the paper; libcups fails to find it by that
            // name in the printer's own list first, and keeps that error.
            m_home.emplace("Dest quiz-test media=A5\n");
            UseRelay(TcpRelay::AtPrintJob::DropOnceWhole);
            break;
        }
    }

    void UseServer(TcpServer::Kind kind)
    {
        m_server.emplace(kind);
        qputenv("CUPS_SERVER", m_server->Server());
    }

    void UseRelay(TcpRelay::AtPrintJob holding)
    {
        m_relay.emplace(SchedulerTcpPort(), holding);
        qputenv("CUPS_SERVER", "127.0.0.1:" + QByteArray::number(m_relay->Port()));
    }

    // The message expected, with the address of the test's own print server.
    std::string ExpectedMessage() const
    {
        std::string message = GetParam().message;
        const std::string server = "{server}";
        if (const std::size_t at = message.find(server); at != std::string::npos && m_server)
            message.replace(at, server.size(), m_server->Server().toStdString());
        return message;
    }

    // While the job is followed after its hand-over.
    void BringAboutLater()
    {
        if (GetParam().fault == Fault::RestartThenFailure) {
            RestartScheduler();
        } else {
            m_heldUp.emplace();
            QTest::qWait(std::chrono::milliseconds(HeldUpLongerThanAReadWaits).count());
            m_heldUp.reset();
        }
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
        m_heldUp.reset();
        qputenv("CUPS_SERVER", m_testPrinter);
        m_silentServer.reset();
        m_server.reset();
        m_relay.reset();
        m_home.reset();
        RunCupsProgram(u"/usr/sbin/cupsaccept"_s, { TestQueue });
        RunCupsProgram(u"/usr/sbin/lpadmin"_s,
                       { u"-p"_s, TestQueue, u"-o"_s, u"printer-error-policy=stop-printer"_s,
                         u"-v"_s, u"file://"_s + PrintedFile() });
        RunCupsProgram(u"/usr/sbin/cupsenable"_s, { TestQueue });
    }

    const QByteArray m_testPrinter = qgetenv("CUPS_SERVER");
    std::optional<SilentServer> m_silentServer;
    std::optional<TcpServer> m_server;
    std::optional<TcpRelay> m_relay;
    std::optional<HeldUpScheduler> m_heldUp;
    std::optional<HomeWithSavedOptions> m_home;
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
    if (ComesLater(row.fault)) {
        ASSERT_TRUE(recorder.WaitForOutcomes(1));
        BringAboutLater();
        // Timed from the failure, after the restart (which holds the event loop up here) or the
        // hold.
        timing.emplace();
    }
    if (row.message.empty()) {
        // Nothing is reported: the job prints, or waits in the queue, followed for a while.
        EXPECT_TRUE(recorder.WaitForOutcomes(1));
        QTest::qWait(row.fault == Fault::PrinterStoppedOnAnError ? 4'000 : 2'000);
        EXPECT_EQ(recorder.Failures(), QStringList{});
    } else {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !recorder.Failures().isEmpty(); }, 60'000));
        EXPECT_EQ(recorder.Failures(), QStringList{ Text(ExpectedMessage()) });
    }
    timing->Report(row.name);
    if (row.message == Unanswered || row.message == UnansweredOnceSent) {
        EXPECT_GE(timing->ElapsedMs(), ResponseLimitMs);
        EXPECT_LT(timing->ElapsedMs(), 2 * ResponseLimitMs);
        timing->ExpectRunningThroughSilence(ResponseLimitMs);
    }
    if (row.atOnce) {
        EXPECT_LT(timing->ElapsedMs(), ResponseLimitMs);
    }

    Undo();
    if (row.message.empty()) {
        EXPECT_EQ(FinishedJobAfter(lastId).State, u"completed"_s) << "the waiting job";
    }
    EXPECT_EQ(JobsAfter(lastId).size(), row.jobs);
    RunCupsProgram(u"/usr/bin/cancel"_s, { u"-a"_s, TestQueue });
    EXPECT_EQ(document.toHtml(), before);
    EXPECT_EQ(Print().State, u"completed"_s);
}

INSTANTIATE_TEST_SUITE_P(TestPrinter, PrintFault, ::testing::ValuesIn(FaultCases),
                         NameOf<FaultCase>);

// The pupil leaves: the print queue is destroyed while the print is held up. It stops at once, its
// connection to the print server closes, and it reports nothing.
TEST(LeavingDuringAPrint, StopsTheHeldUpPrintAtOnce)
{
    SilentServer server;
    const ScopedEnvironment silent("CUPS_SERVER", server.Path().toLocal8Bit());
    QTextDocument document;
    report::ResultReport report(&document);
    report.StartReport("Ann Smith");
    auto queue = std::make_unique<PrintQueue>();
    PrintRecorder recorder(*queue);
    queue->Print(report::JobTitle, report.PdfDrawing());
    ASSERT_TRUE(QTest::qWaitFor([&server] { return server.OpenConnections() == 1; }));
    QTest::qWait(500);
    ASSERT_TRUE(queue->IsHandingOver());
    ASSERT_EQ(server.OpenConnections(), 1);

    QElapsedTimer clock;
    clock.start();
    queue.reset();
    const qint64 destroyed = clock.elapsed();
    // Sooner than the wait for an answer: the print did not run out its time.
    EXPECT_LT(destroyed, ResponseLimitMs);
    EXPECT_TRUE(QTest::qWaitFor([&server] { return server.OpenConnections() == 0; }, 30'000))
            << "the print server still has the connection open";
    std::cout << "destroyed while the print was held up, in " << destroyed
              << " ms; the print server saw the connection close after " << clock.elapsed()
              << " ms\n";
    EXPECT_EQ(server.Connections(), 1);
    EXPECT_EQ(recorder.Failures(), QStringList{});
}

// A print that the print system leaves unanswered is given up after the queue's own response
// limit, and the pupil is told that limit.
TEST(ShortResponseLimit, IsWaitedAndTold)
{
    SilentServer server;
    const ScopedEnvironment silent("CUPS_SERVER", server.Path().toLocal8Bit());
    QTextDocument document;
    report::ResultReport report(&document);
    report.StartReport("Ann Smith");
    PrintQueue queue(nullptr, 3s);
    PrintRecorder recorder(queue);
    Timing timing;
    queue.Print(report::JobTitle, report.PdfDrawing());
    ASSERT_TRUE(recorder.WaitForOutcomes(1));
    timing.Report("ShortResponseLimit");
    EXPECT_EQ(recorder.Failures(),
              QStringList{ u"The printer cannot be reached: the print system did not answer "
                           "within 3 seconds"_s });
    EXPECT_GE(timing.ElapsedMs(), 3'000);
    EXPECT_LT(timing.ElapsedMs(), ResponseLimitMs) << "given up at the usual limit";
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

// The print queue destroyed while the job's request is held up leaves no job on the scheduler, even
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
    auto held = std::make_unique<PrintQueue>();
    PrintRecorder heldRecorder(*held);
    const auto draw = report.PdfDrawing();
    held->Print(report::JobTitle, [&draw, &row](const Paper &paper) {
        QByteArray pdf = draw(paper);
        // Blank space after the end of the PDF, which readers ignore.
        if (row.documentBytes > pdf.size())
            pdf.resize(row.documentBytes, ' ');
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
    EXPECT_LT(destroyed, ResponseLimitMs);
    relay.Release();
    clock.restart();
    EXPECT_TRUE(QTest::qWaitFor([] { return RequestsBeingReceived().isEmpty(); }, 30'000))
            << "the scheduler still receives " << RequestsBeingReceived().join(u' ').toStdString();
    std::cout << row.name << ": print queue destroyed in " << destroyed
              << " ms while the scheduler received the request in "
              << received.join(u' ').toStdString() << "; that request dropped " << clock.elapsed()
              << " ms after the hold was released\n";
    EXPECT_EQ(JobsAfter(lastId), std::vector<int>{});
    EXPECT_EQ(heldRecorder.Outcomes(), 0);
    timing.Report(row.name);
}

INSTANTIATE_TEST_SUITE_P(TestPrinter, LeavingDuringTheHandOver,
                         ::testing::ValuesIn(HeldHandOverCases), NameOf<HeldHandOverCase>);

using GivenUpPrint = PrintingTest;

// A print given up while the print system holds its request up does not become a job, even when
// the print system takes the rest of the request the moment the print was given up: the
// request's last byte never goes.
TEST_F(GivenUpPrint, NeverSendsItsLastByte)
{
    WriteShortReport();
    const int lastId = LastJobId();
    TcpRelay relay(SchedulerTcpPort(), TcpRelay::AtPrintJob::StallRequest,
                   std::size_t{ 64 } * 1024);
    const ScopedEnvironment throughRelay("CUPS_SERVER",
                                         "127.0.0.1:" + QByteArray::number(relay.Port()));
    PrintQueue given(nullptr, 3s);
    PrintRecorder givenRecorder(given);
    QObject::connect(&given, &PrintQueue::Failed, [&relay] { relay.Release(); });
    const auto draw = report.PdfDrawing();
    given.Print(report::JobTitle, [&draw](const Paper &paper) {
        QByteArray pdf = draw(paper);
        // Larger than the socket buffers hold; blank space after the end, which readers ignore.
        pdf.resize(qsizetype{ 32 } * 1024 * 1024, ' ');
        return pdf;
    });
    ASSERT_TRUE(QTest::qWaitFor([&relay] { return relay.IsHolding(); }, 30'000));
    ASSERT_TRUE(givenRecorder.WaitForOutcomes(1));
    EXPECT_EQ(givenRecorder.Failures(),
              QStringList{ u"The printer cannot be reached: the print system did not answer "
                           "within 3 seconds"_s });
    // The scheduler takes the rest of the request, then sees it end unfinished.
    EXPECT_TRUE(QTest::qWaitFor([] { return RequestsBeingReceived().isEmpty(); }, 30'000))
            << "the scheduler still receives " << RequestsBeingReceived().join(u' ').toStdString();
    QTest::qWait(500);
    EXPECT_EQ(JobsAfter(lastId), std::vector<int>{});
}

using SlowPrintSystem = PrintingTest;

// A print system that keeps responding, each time within the response limit, is waited for
// however long the hand-over takes in all: only its silence counts. Here each answer to the job's
// request comes back 3 s late, so that the request's two ("100 Continue" and the job) come after
// more than the limit of 5 s.
TEST_F(SlowPrintSystem, IsWaitedForWhileItResponds)
{
    WriteShortReport();
    const int lastId = LastJobId();
    TcpRelay relay(SchedulerTcpPort(), TcpRelay::AtPrintJob::DelayAnswers, 0, 3s);
    const ScopedEnvironment throughRelay("CUPS_SERVER",
                                         "127.0.0.1:" + QByteArray::number(relay.Port()));
    PrintQueue slow(nullptr, 5s);
    PrintRecorder slowRecorder(slow);
    Timing timing;
    slow.Print(report::JobTitle, report.PdfDrawing());
    ASSERT_TRUE(slowRecorder.WaitForOutcomes(1));
    timing.Report("SlowPrintSystem");
    EXPECT_GE(timing.ElapsedMs(), 6'000) << "the answers did not come late";
    EXPECT_EQ(slowRecorder.Failures(), QStringList{});
    EXPECT_EQ(FinishedJobAfter(lastId).State, u"completed"_s) << SchedulerErrors();
}

// The user who runs the tests, as libcups names the user who prints.
QString TestUser()
{
    const passwd *user = getpwuid(getuid());
    return user ? QString::fromLocal8Bit(user->pw_name) : QString();
}

// A print server that asks who prints, the test printer with users of its own
// (cups-test-server-with-users), reached on its socket or its TCP port, and what the pupil answers.
struct WhoPrintsCase
{
    const char *name;
    bool overTcp; // where the scheduler asks for a password; on its socket it knows the peer
    QString user; // the user name given, or none: the pupil declines
    QString password;
    int asked; // how often the pupil is asked
    std::string told; // the failure told, or none; {server} for the server's address
    QString owner; // the user of the job that prints once, or none: no job
};

void PrintTo(const WhoPrintsCase &row, std::ostream *out)
{
    *out << row.name;
}

const WhoPrintsCase WhoPrintsCases[] = {
    { "Local", false, {}, {}, 0, {}, TestUser() },
    { "Password", true, u"pupil"_s, u"Chalk-42"_s, 1, {}, u"pupil"_s },
    { "WrongPassword",
      true,
      u"pupil"_s,
      u"Chalk-24"_s,
      1,
      "The print server \"{server}\" did not accept the user name \"pupil\" or its password: the "
      "report was not printed",
      {} },
    { "Declined", true, {}, {}, 1, {}, {} },
    { "UserNotAllowed",
      true,
      u"visitor"_s,
      u"Visit-7"_s,
      1,
      "The printer \"quiz-test\" refused the report: Not allowed to print.",
      {} },
};

class AskingWhoPrints : public PrintingTest, public ::testing::WithParamInterface<WhoPrintsCase>
{
protected:
    AskingWhoPrints()
    {
        if (GetParam().overTcp)
            m_server.emplace("CUPS_SERVER", Address().toLatin1());
    }

    static QString Address() { return u"127.0.0.1:%1"_s.arg(SchedulerTcpPort()); }

    std::optional<ScopedEnvironment> m_server;
};

// The print server asks who prints before it takes the job. On its socket libcups answers with
// the peer's credentials; over the network the pupil is asked for a password once, named by the
// print server, and the report prints once with a password taken, or not at all.
TEST_P(AskingWhoPrints, IsAnsweredAsLpAnswersItAskingThePupilOnce)
{
    const WhoPrintsCase &row = GetParam();
    WriteShortReport();
    const int lastId = LastJobId();
    QStringList asked;
    QObject::connect(&queue, &PrintQueue::PasswordWanted,
                     [&](const QString &server, const QString &user) {
                         asked.append(server + u' ' + user);
                         if (row.user.isNull())
                             return;
                         QString password = row.password;
                         queue.GivePassword(row.user, password);
                         EXPECT_EQ(password, QString(row.password.size(), QChar()))
                                 << "the password was kept";
                     });
    Timing timing;
    StartPrint();
    ASSERT_TRUE(QTest::qWaitFor([this] { return recorder.Idles() > 0; }, 60'000));
    timing.Report(row.name);

    EXPECT_EQ(asked, QStringList(row.asked, Address() + u' ' + TestUser()));
    std::string told = row.told;
    if (const std::size_t at = told.find("{server}"); at != std::string::npos)
        told.replace(at, 8, Address().toStdString());
    EXPECT_EQ(recorder.Failures(), told.empty() ? QStringList{} : QStringList{ Text(told) });
    if (row.owner.isNull()) {
        EXPECT_EQ(JobsAfter(lastId), std::vector<int>{});
        return;
    }
    const Job job = FinishedJobAfter(lastId);
    EXPECT_EQ(job.State, u"completed"_s) << SchedulerErrors();
    EXPECT_EQ(JobAttributeValues(job.Id)[u"job-originating-user-name"_s], row.owner);
    EXPECT_EQ(JobsAfter(lastId).size(), 1U);
}

INSTANTIATE_TEST_SUITE_P(TestPrinterWithUsers, AskingWhoPrints, ::testing::ValuesIn(WhoPrintsCases),
                         NameOf<WhoPrintsCase>);

using AskingForAPassword = PrintingTest;

// The time the pupil takes to answer is not the print system's silence: a print whose pupil takes
// longer than the response limit is not given up, and its silence is counted again from the
// answer on.
TEST_F(AskingForAPassword, WaitsForThePupilBeyondTheResponseLimit)
{
    WriteShortReport();
    const int lastId = LastJobId();
    const ScopedEnvironment overTcp("CUPS_SERVER",
                                    "127.0.0.1:" + QByteArray::number(SchedulerTcpPort()));
    PrintQueue patient(nullptr, 2s);
    PrintRecorder patientRecorder(patient);
    QObject::connect(&patient, &PrintQueue::PasswordWanted, [&patient] {
        // As long as a pupil who reads the box with care.
        QTest::qWait(3'000);
        QString password = u"Chalk-42"_s;
        patient.GivePassword(u"pupil"_s, password);
    });
    patient.Print(report::JobTitle, report.PdfDrawing());
    ASSERT_TRUE(patientRecorder.WaitForOutcomes(1));
    EXPECT_EQ(patientRecorder.Failures(), QStringList{});
    EXPECT_EQ(FinishedJobAfter(lastId).State, u"completed"_s) << SchedulerErrors();
}

using PrinterWithoutDefault = PrintingTest;

// The scheduler has a queue, but none is the default: the report is not sent to that queue.
TEST_F(PrinterWithoutDefault, ReportsNoDefaultPrinterAndPrintsNothing)
{
    WriteShortReport();
    ExpectPrintError(NoDefaultPrinter);
    EXPECT_EQ(JobIds(), QList<int>{});
}

using NoPrintSystem = PrintingTest;

TEST_F(NoPrintSystem, ReportsNoDefaultPrinter)
{
    ASSERT_FALSE(QFile::exists(qEnvironmentVariable("CUPS_SERVER")));
    WriteShortReport();
    ExpectPrintError(NoDefaultPrinter);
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
    ExpectPrintError("The print system's library (libcups) could not be loaded");
    timing.Report("LibraryMissing");
}

} // namespace
