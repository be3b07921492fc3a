// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <map>
#include <string>
#include <vector>

// The test printer that CUPS_SERVER points at (a scheduler started by cups-test-server): the jobs
// of its queue and the PDF it printed last. Failures to reach it fail the running GoogleTest test.
namespace testsupport {

// The queue's paper is A4 and its printable area runs from 18 to 577 points across.
inline constexpr qreal PrintableAreaLeft = 18;
inline constexpr qreal PrintableAreaRight = 577;

struct Job
{
    int Id = 0;
    QString State; // "completed" once printed
    QString Name;
};

// The ids of every job the queue has had, finished or not.
QList<int> JobIds();

// The highest job id so far, or 0.
int LastJobId();

// Waits (up to a minute) for the `count` jobs queued after `lastId` to finish, and gives them,
// oldest first; fails the test when more were queued. A job the scheduler could not print
// finishes at once (aborted, or stopped).
std::vector<Job> FinishedJobsAfter(int lastId, int count);

// The same for the one job queued after `lastId`.
Job FinishedJobAfter(int lastId);

// Every attribute of a job as the scheduler gives it, by name: its value as ipptool writes it.
std::map<QString, QString> JobAttributeValues(int id);

// The file each job of the queue overwrites with what it printed.
QString PrintedFile();

// The process id of the test printer's scheduler.
qint64 SchedulerPid();

// The loopback TCP port the scheduler listens on besides its socket.
unsigned short SchedulerTcpPort();

// Stops the scheduler and starts it again, with its queue, jobs and subscriptions.
void RestartScheduler();

// The requests whose document the scheduler is receiving: the files it keeps them in meanwhile.
QStringList RequestsBeingReceived();

// The scheduler's own error lines (its error log), to explain a job that did not complete.
std::string SchedulerErrors();

// A printed word and where it stands on its page, in points from the top left corner.
struct Word
{
    int Page = 0; // from 1
    QString Text;
    QRectF Box;

    bool operator==(const Word &) const = default;
};

// The words of a PDF file in reading order: page by page, line by line, left to right.
std::vector<Word> Words(const QString &pdf);

// The first of `words` that reads `text`, or null.
const Word *FindWord(const std::vector<Word> &words, const QString &text);

// The size of each page of a PDF file, in points.
std::vector<QSizeF> PageSizes(const QString &pdf);

} // namespace testsupport
