// SPDX-License-Identifier: MIT
#include "support/TestPrinter.h"

#include "support/Command.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <tuple>

using namespace Qt::StringLiterals;

namespace testsupport {

namespace {

// Questions the test scheduler and reads back what it printed, by running command-line programs
// and reading files in the scheduler's folder. Job queries go through ipptool to this queue; its
// CSV rows give the ids and states that FinishedJobsAfter polls until the jobs end. The PDF
// queries parse the XML that pdftotext writes. A program that fails adds a test failure and yields
// empty output, so callers carry on with empty lists or values.
constexpr auto Queue = "quiz-test"_L1;

// Runs a program to its end and gives what it wrote, failing the test when it fails.
QByteArray Output(const QString &program, const QStringList &arguments)
{
    std::vector<std::string> command{ program.toStdString() };
    std::transform(arguments.begin(), arguments.end(), std::back_inserter(command),
                   [](const QString &argument) { return argument.toStdString(); });
    const ProgramResult run = RunProgram(command);
    if (run.status != 0) {
        ADD_FAILURE() << program.toStdString() << " " << arguments.join(u' ').toStdString()
                      << " failed: " << run.errors;
        return {};
    }
    return QByteArray::fromStdString(run.output);
}

// A file of the test printer's folder: TEST_PRINTER_DIR, or the folder of CUPS_SERVER's socket.
// Tests that point CUPS_SERVER elsewhere for a while still find it through the first.
QString ServerFile(const QString &name)
{
    const QString dir = qEnvironmentVariable("TEST_PRINTER_DIR");
    // With TEST_PRINTER_DIR unset and CUPS_SERVER=/run/t/cups.sock, "cupsd.pid" becomes
    // /run/t/cupsd.pid.
    return QDir(dir.isEmpty() ? QFileInfo(qEnvironmentVariable("CUPS_SERVER")).path() : dir)
            .filePath(name);
}

// What ipptool writes, with `options`, for one of the .test files beside this one.
QByteArray IppOutput(const QString &testFile, const QStringList &options,
                     const QStringList &variables)
{
    const QString socket = ServerFile(u"cups.sock"_s);
    const QString uri = u"ipp://"_s + QString::fromLatin1(QUrl::toPercentEncoding(socket))
            + u"/printers/"_s + Queue;
    QStringList arguments = options;
    for (const QString &variable : variables)
        arguments << u"-d"_s << variable;
    arguments << uri << QStringLiteral(TEST_SUPPORT_DIR "/") + testFile;
    return Output(u"ipptool"_s, arguments);
}

// The CSV rows (after the header) that ipptool gives for one of the .test files beside this one.
QList<QStringList> IppRows(const QString &testFile, const QStringList &variables = {})
{
    QList<QStringList> rows;
    // Trimming drops the last line break, which would otherwise add an empty row.
    const QList<QByteArray> lines =
            IppOutput(testFile, { u"-c"_s }, variables).trimmed().split('\n');
    // Starts at 1 to skip the header. Empty output splits into a single empty line, so it gives no
    // rows.
    for (qsizetype i = 1; i < lines.size(); ++i)
        rows.append(QString::fromUtf8(lines[i]).split(u','));
    return rows;
}

Job JobAttributes(int id)
{
    // When no row comes back, value(0) gives an empty list and the state stays empty, which
    // IsFinished counts as not finished.
    const QStringList row = IppRows(u"job-attributes.test"_s, { u"job_id=%1"_s.arg(id) }).value(0);
    return { id, row.value(0), row.value(1) };
}

// A stopped job stays stopped: the scheduler could not print it.
bool IsFinished(const QString &state)
{
    return state == "completed"_L1 || state == "aborted"_L1 || state == "canceled"_L1
            || state == "processing-stopped"_L1;
}

} // namespace

QList<int> JobIds()
{
    QList<int> ids;
    for (const QStringList &row : IppRows(u"queue-jobs.test"_s))
        ids.append(row.value(0).toInt());
    return ids;
}

int LastJobId()
{
    const QList<int> ids = JobIds();
    // 0 is below any job id, as IPP numbers jobs from 1, so waiting for jobs after it takes in the
    // queue's first.
    return ids.isEmpty() ? 0 : *std::max_element(ids.begin(), ids.end());
}

std::vector<Job> FinishedJobsAfter(int lastId, int count)
{
    const QDeadlineTimer deadline(std::chrono::minutes(1));
    do {
        QList<int> newer = JobIds();
        // With lastId 7, the ids 9, 7, 8 leave 9 and 8, sorted below to 8, 9.
        newer.removeIf([lastId](int id) { return id <= lastId; });
        // Too many jobs fail the test at once instead of waiting for the deadline.
        if (newer.size() > count) {
            ADD_FAILURE() << newer.size() << " jobs were queued after job " << lastId << ", not "
                          << count;
            return {};
        }
        std::sort(newer.begin(), newer.end());
        std::vector<Job> jobs;
        // Runs ipptool once for each job, so every round sees fresh states.
        std::transform(newer.begin(), newer.end(), std::back_inserter(jobs), JobAttributes);
        // The size is compared first because all_of is true for an empty list: with no job queued
        // yet, the wait would otherwise end at once.
        if (jobs.size() == static_cast<std::size_t>(count)
            && std::all_of(jobs.begin(), jobs.end(),
                           [](const Job &job) { return IsFinished(job.State); }))
            return jobs;
        // qWait goes on handling events between rounds, which a plain sleep would not, so work
        // that depends on this thread's event loop can proceed.
        QTest::qWait(50);
    } while (!deadline.hasExpired());
    ADD_FAILURE() << count << " jobs did not finish after job " << lastId << "; "
                  << SchedulerErrors();
    return {};
}

Job FinishedJobAfter(int lastId)
{
    const std::vector<Job> jobs = FinishedJobsAfter(lastId, 1);
    return jobs.empty() ? Job{} : jobs.front();
}

std::map<QString, QString> JobAttributeValues(int id)
{
    const QString output = QString::fromUtf8(
            IppOutput(u"job-all-attributes.test"_s, { u"-tv"_s }, { u"job_id=%1"_s.arg(id) }));
    // Matches an indented line such as "    job-state (enum) = completed", capturing job-state and
    // completed.
    static const QRegularExpression attribute(u"^\\s+(\\S+) \\([^)]*\\) = (.*)$"_s);
    std::map<QString, QString> values;
    bool received = false;
    for (const QString &line : output.split(u'\n')) {
        // Attribute lines count only from the first RECEIVED: line on; those before it are
        // skipped. A name that comes again replaces the earlier value.
        received = received || line.trimmed().startsWith(u"RECEIVED:"_s);
        const QRegularExpressionMatch match = attribute.match(line);
        if (received && match.hasMatch())
            values[match.captured(1)] = match.captured(2);
    }
    return values;
}

QString PrintedFile()
{
    return ServerFile(u"printed.pdf"_s);
}

std::string SchedulerErrors()
{
    QFile log(ServerFile(u"log/error_log"_s));
    // A log that cannot be opened is reported as holding no errors.
    if (!log.open(QIODevice::ReadOnly))
        return "the scheduler logged no errors";
    return "the scheduler's errors:\n" + log.readAll().toStdString();
}

qint64 SchedulerPid()
{
    QFile file(ServerFile(u"cupsd.pid"_s));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    // If the file did not open, the text is empty and converts to 0, besides the failure added
    // above.
    return file.readAll().trimmed().toLongLong();
}

unsigned short SchedulerTcpPort()
{
    QFile file(ServerFile(u"tcp-port"_s));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    return file.readAll().trimmed().toUShort();
}

void RestartScheduler()
{
    Output(QStringLiteral(TEST_SUPPORT_DIR "/cups-test-server"),
           { u"restart"_s, QFileInfo(ServerFile(u"cups.sock"_s)).path() });
}

QStringList RequestsBeingReceived()
{
    // The scheduler names each such file with eight hexadecimal digits; a job's own files start
    // with c (its attributes) or d (its documents).
    return QDir(ServerFile(u"spool"_s))
            .entryList(QDir::Files)
            .filter(QRegularExpression(u"^[0-9a-f]{8}$"_s));
}

namespace {

// Where pdftotext puts each page and word of a PDF file, as XML.
QByteArray BoundingBoxes(const QString &pdf)
{
    // The final "-" sends the result to standard output, where Output collects it, instead of to a
    // file.
    return Output(u"pdftotext"_s, { u"-bbox"_s, pdf, u"-"_s });
}

} // namespace

const Word *FindWord(const std::vector<Word> &words, const QString &text)
{
    const auto found = std::find_if(words.begin(), words.end(),
                                    [&text](const Word &word) { return word.Text == text; });
    // The pointer leads into the caller's vector, so it holds only while that vector lives and is
    // not changed.
    return found == words.end() ? nullptr : &*found;
}

std::vector<QSizeF> PageSizes(const QString &pdf)
{
    std::vector<QSizeF> sizes;
    QXmlStreamReader xml(BoundingBoxes(pdf));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == "page"_L1) {
            sizes.emplace_back(xml.attributes().value("width"_L1).toDouble(),
                               xml.attributes().value("height"_L1).toDouble());
        }
    }
    // Empty output, as after a failed pdftotext, ends up here too: the reader reports a premature
    // end of the document.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return sizes;
}

std::vector<Word> Words(const QString &pdf)
{
    std::vector<Word> words;
    QXmlStreamReader xml(BoundingBoxes(pdf));
    int page = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == "page"_L1) {
            ++page;
        } else if (xml.name() == "word"_L1) {
            const auto attribute = [&xml](QLatin1StringView name) {
                return xml.attributes().value(name).toDouble();
            };
            // The box is read before the text, because readElementText moves the reader on to the
            // word's end tag, where these attributes are no longer available.
            const QPointF topLeft(attribute("xMin"_L1), attribute("yMin"_L1));
            const QPointF bottomRight(attribute("xMax"_L1), attribute("yMax"_L1));
            words.push_back({ page, xml.readElementText(), QRectF(topLeft, bottomRight) });
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    std::stable_sort(words.begin(), words.end(), [](const Word &a, const Word &b) {
        // Tops are rounded so that small differences do not split a line: 99.8 and 100.2 both
        // become 100, and the left edge decides. Comparing rounded values also keeps the order
        // consistent, which a tolerance between pairs would not.
        return std::tuple(a.Page, qRound(a.Box.top()), a.Box.left())
                < std::tuple(b.Page, qRound(b.Box.top()), b.Box.left());
    });
    return words;
}

} // namespace testsupport
