// SPDX-License-Identifier: MIT
#include "TestPrinter.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QUrl>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

using namespace Qt::StringLiterals;

namespace testsupport {

namespace {

constexpr auto Queue = "quiz-test"_L1;

// Runs a program to its end and gives what it wrote, failing the test when it fails.
QByteArray Output(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " " << arguments.join(u' ').toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return process.readAllStandardOutput();
}

// The CSV rows (after the header) that ipptool gives for one of the .test files beside this one.
QList<QStringList> IppRows(const QString &testFile, const QStringList &variables = {})
{
    const QString socket = qEnvironmentVariable("CUPS_SERVER");
    const QString uri = u"ipp://"_s + QString::fromLatin1(QUrl::toPercentEncoding(socket))
            + u"/printers/"_s + Queue;
    QStringList arguments{ u"-c"_s };
    for (const QString &variable : variables)
        arguments << u"-d"_s << variable;
    arguments << uri << QStringLiteral(TEST_SUPPORT_DIR "/") + testFile;
    QList<QStringList> rows;
    const QList<QByteArray> lines = Output(u"ipptool"_s, arguments).trimmed().split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i)
        rows.append(QString::fromUtf8(lines[i]).split(u','));
    return rows;
}

Job JobAttributes(int id)
{
    const QStringList row = IppRows(u"job-attributes.test"_s, { u"job_id=%1"_s.arg(id) }).value(0);
    return { id, row.value(0), row.value(1) };
}

// A stopped job stays stopped: the scheduler could not print it.
bool IsFinished(const QString &state)
{
    return state == "completed"_L1 || state == "aborted"_L1 || state == "canceled"_L1
            || state == "processing-stopped"_L1;
}

QString ServerFile(const QString &name)
{
    return QFileInfo(qEnvironmentVariable("CUPS_SERVER")).dir().filePath(name);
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
    return ids.isEmpty() ? 0 : *std::max_element(ids.begin(), ids.end());
}

Job FinishedJobAfter(int lastId)
{
    const QDeadlineTimer deadline(std::chrono::minutes(1));
    do {
        QList<int> newer = JobIds();
        newer.removeIf([lastId](int id) { return id <= lastId; });
        if (newer.size() > 1) {
            ADD_FAILURE() << newer.size() << " jobs were queued after job " << lastId;
            return {};
        }
        if (newer.size() == 1) {
            Job job = JobAttributes(newer.front());
            if (IsFinished(job.State))
                return job;
        }
        QTest::qWait(50);
    } while (!deadline.hasExpired());
    ADD_FAILURE() << "no job finished after job " << lastId << "; " << SchedulerErrors();
    return {};
}

QString PrintedFile()
{
    return ServerFile(u"printed.pdf"_s);
}

std::string SchedulerErrors()
{
    QFile log(ServerFile(u"log/error_log"_s));
    if (!log.open(QIODevice::ReadOnly))
        return "the scheduler logged no errors";
    return "the scheduler's errors:\n" + log.readAll().toStdString();
}

qint64 SchedulerPid()
{
    QFile file(ServerFile(u"cupsd.pid"_s));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    return file.readAll().trimmed().toLongLong();
}

std::vector<Word> Words(const QString &pdf)
{
    std::vector<Word> words;
    QXmlStreamReader xml(Output(u"pdftotext"_s, { u"-bbox"_s, pdf, u"-"_s }));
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
            const QPointF topLeft(attribute("xMin"_L1), attribute("yMin"_L1));
            const QPointF bottomRight(attribute("xMax"_L1), attribute("yMax"_L1));
            words.push_back({ page, xml.readElementText(), QRectF(topLeft, bottomRight) });
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    std::stable_sort(words.begin(), words.end(), [](const Word &a, const Word &b) {
        return std::tuple(a.Page, qRound(a.Box.top()), a.Box.left())
                < std::tuple(b.Page, qRound(b.Box.top()), b.Box.left());
    });
    return words;
}

} // namespace testsupport
