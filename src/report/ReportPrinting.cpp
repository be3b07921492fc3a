// SPDX-License-Identifier: MIT
#include "report/ReportPrinting.h"

#include "report/DocumentPrinting.h"
#include "report/PrintError.h"
#include "report/PrintSystem.h"

#include <QTextDocument>

#include <string>
#include <thread>

namespace report {

namespace {

using namespace std::chrono_literals;

// How often a job handed over is asked after.
constexpr auto FollowInterval = 500ms;

// Waits `interval`, or less when a stop is requested; false then.
bool Pause(const std::stop_token &stop, std::chrono::milliseconds interval)
{
    constexpr auto slice = 20ms;
    // Sleeping in slices of 20 ms, 25 of them for a 500 ms interval, lets a stop request be
    // noticed within about one slice.
    for (std::chrono::milliseconds waited(0); waited < interval && !stop.stop_requested();
         waited += slice)
        std::this_thread::sleep_for(slice);
    return !stop.stop_requested();
}

} // namespace

ReportPrinting::ReportPrinting(const QTextDocument &document, const QString &title,
                               FailureHandler failed)
    : m_document(document.clone()), m_title(title), m_failed(std::move(failed))
{
    // The worker emits these signals, and the queued connections run the slots on this object's
    // thread, in the order of emission. So the slots need no lock for the members, and HandedOver
    // comes before Ended.
    connect(this, &ReportPrinting::QueueFound, this, &ReportPrinting::Render, Qt::QueuedConnection);
    connect(this, &ReportPrinting::JobSubmitted, this, &ReportPrinting::MarkHandedOver,
            Qt::QueuedConnection);
    connect(this, &ReportPrinting::WorkFailed, this, &ReportPrinting::Fail, Qt::QueuedConnection);
    connect(this, &ReportPrinting::WorkEnded, this, &ReportPrinting::End, Qt::QueuedConnection);

    m_worker = std::jthread([this](std::stop_token stop) {
        try {
            PrintSystem system(std::move(stop), AnswerLimit);
            // Stored before the signal is emitted, so Render finds it set.
            m_queue = std::make_unique<PrintQueue>(system.DefaultQueue());
            Q_EMIT QueueFound(QPrivateSignal());
        } catch (const PrintError &error) {
            Q_EMIT WorkFailed(QString::fromUtf8(error.what()), QPrivateSignal());
        }
    });
}

ReportPrinting::~ReportPrinting()
{
    // The worker emits through `this`, so it must have finished before the object goes; the stop
    // request keeps the join short.
    m_worker.request_stop();
    m_worker.join();
}

// Draws the document for the queue's page, then hands it over and follows the job.
void ReportPrinting::Render()
{
    const QByteArray pdf = PdfOf(*m_document, m_queue->PageLayout, m_title);
    // Assigning to m_worker joins the previous thread, which has nothing left to do after
    // QueueFound. The new one works on its own copies of the queue, the PDF and the title.
    m_worker = std::jthread([this, queue = *m_queue, pdf,
                             title = m_title.toStdString()](const std::stop_token &stop) {
        try {
            PrintSystem system(stop, AnswerLimit);
            // Subscribed before the job exists, so that no early event of it is missed.
            const bool followed = system.Subscribe(queue);
            const int job = system.Submit(
                    queue, title, { pdf.constData(), static_cast<std::size_t>(pdf.size()) });
            Q_EMIT JobSubmitted(job, QPrivateSignal());
            // Without a subscription the loop is skipped and the print ends right after the
            // handover. A stop request also leaves it, through Pause.
            while (followed && Pause(stop, FollowInterval)
                   && system.Follow(queue, job) == JobWatch::Going) { }
            Q_EMIT WorkEnded(QPrivateSignal());
        } catch (const PrintError &error) {
            Q_EMIT WorkFailed(QString::fromUtf8(error.what()), QPrivateSignal());
        }
    });
}

void ReportPrinting::MarkHandedOver(int jobId)
{
    m_handingOver = false;
    Q_EMIT HandedOver(jobId);
}

void ReportPrinting::Fail(const QString &message)
{
    // Cleared before the handler runs, so the handler already sees IsHandingOver as false. It must
    // not destroy this object, since End still follows.
    m_handingOver = false;
    m_failed(PrintError(message.toStdString()));
    End();
}

void ReportPrinting::End()
{
    m_ended = true;
    Q_EMIT Ended();
}

} // namespace report
