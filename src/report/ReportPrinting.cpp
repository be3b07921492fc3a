#include "ReportPrinting.h"

#include "DocumentPrinting.h"
#include "PrintError.h"
#include "PrintSystem.h"

#include <QTextDocument>

#include <condition_variable>
#include <mutex>
#include <string>

namespace {

using namespace std::chrono_literals;

// How often a job handed over is asked after.
constexpr auto FollowInterval = 500ms;

// Waits `interval`, or less when a stop is requested; false then.
bool Pause(const std::stop_token &stop, std::chrono::milliseconds interval)
{
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    wake.wait_for(lock, stop, interval, [] { return false; });
    return !stop.stop_requested();
}

} // namespace

ReportPrinting::ReportPrinting(const QTextDocument &document, const QString &title,
                               FailureHandler failed)
    : m_document(document.clone()), m_title(title), m_failed(std::move(failed))
{
    m_worker = std::jthread([this](std::stop_token stop) {
        try {
            PrintSystem system(stop, AnswerLimit);
            const PrintQueue queue = system.DefaultQueue();
            QMetaObject::invokeMethod(
                    this, [this, queue] { Render(queue); }, Qt::QueuedConnection);
        } catch (const PrintError &error) {
            QMetaObject::invokeMethod(
                    this, [this, error] { Fail(error); }, Qt::QueuedConnection);
        }
    });
}

ReportPrinting::~ReportPrinting()
{
    m_worker.request_stop();
    m_worker.join();
}

void ReportPrinting::Fail(const PrintError &error)
{
    m_handingOver = false;
    m_failed(error);
    End();
}

void ReportPrinting::End()
{
    m_ended = true;
    Q_EMIT Ended();
}

// Draws the document for the queue's page, then hands it over and follows the job.
void ReportPrinting::Render(const PrintQueue &queue)
{
    const QByteArray pdf = PdfOf(*m_document, queue.PageLayout, m_title);
    m_worker = std::jthread([this, queue, pdf,
                             title = m_title.toStdString()](std::stop_token stop) {
        try {
            PrintSystem system(stop, AnswerLimit);
            const bool followed = system.Subscribe(queue);
            const int job = system.Submit(
                    queue, title, { pdf.constData(), static_cast<std::size_t>(pdf.size()) });
            QMetaObject::invokeMethod(
                    this,
                    [this, job] {
                        m_handingOver = false;
                        Q_EMIT HandedOver(job);
                    },
                    Qt::QueuedConnection);
            while (followed && Pause(stop, FollowInterval)
                   && system.Follow(queue, job) == JobWatch::Going) { }
            QMetaObject::invokeMethod(this, &ReportPrinting::End, Qt::QueuedConnection);
        } catch (const PrintError &error) {
            QMetaObject::invokeMethod(
                    this, [this, error] { Fail(error); }, Qt::QueuedConnection);
        }
    });
}
