// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

class QTextDocument;

namespace report {

class PrintError;
struct PrintQueue;

// One print of a report on the default printer, from the moment it is asked for to the moment
// its job is printed. Every exchange with the print system runs on a thread of its own, so the
// window never waits for it; the document is drawn on this thread, in between. What goes wrong
// is told to `failed`, on this thread: a printer that cannot be chosen or reached, a job refused,
// and later a job that the print system stops or abandons.
//
// Destroying it stops at once whatever is under way: a job not yet handed over whole is cancelled,
// the printing of one that was goes on without being followed.
class ReportPrinting : public QObject
{
    Q_OBJECT

public:
    using FailureHandler = std::function<void(const PrintError &)>;

    // Longest wait for any one answer of the print system.
    static constexpr std::chrono::milliseconds AnswerLimit{ 10'000 };

    // Starts printing a copy of `document` as a job named `title`.
    ReportPrinting(const QTextDocument &document, const QString &title, FailureHandler failed);
    ~ReportPrinting() override;

    // True until the job has been handed over whole, or has failed before.
    bool IsHandingOver() const { return m_handingOver; }

    // True once Ended has been sent.
    bool HasEnded() const { return m_ended; }

Q_SIGNALS:
    // The job has been handed over to the print system.
    void HandedOver(int jobId);
    // Nothing more will happen: the job is printed, has failed, or can no longer be followed.
    void Ended();

    // What the worker thread tells this one.
    void QueueFound(QPrivateSignal);
    void JobSubmitted(int jobId, QPrivateSignal);
    void WorkFailed(const QString &message, QPrivateSignal);
    void WorkEnded(QPrivateSignal);

private:
    void Render();
    void MarkHandedOver(int jobId);
    void Fail(const QString &message);
    void End();

    std::unique_ptr<QTextDocument> m_document;
    QString m_title;
    FailureHandler m_failed;
    std::unique_ptr<PrintQueue> m_queue; // written by the worker before QueueFound
    bool m_handingOver = true;
    bool m_ended = false;
    std::jthread m_worker;
};

} // namespace report
