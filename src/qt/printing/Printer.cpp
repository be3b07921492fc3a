// SPDX-License-Identifier: MIT
#include "printing/Printer.h"

#include "printing/CupsLibrary.h"
#include "printing/Destination.h"
#include "printing/JobFollowing.h"
#include "printing/JobSubmission.h"
#include "printing/PrintControl.h"
#include "printing/ServerConnection.h"
#include "printout/PrintFailure.h"

#include <QPointer>

#include <algorithm>
#include <new>
#include <thread>

namespace printing {

using printout::Failure;
using printout::Paper;
using printout::PrintError;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Report = PrintControl::Report;

// How often the Printer looks again while a request's last byte is on its way (it goes at once:
// the connection has room for it).
constexpr std::chrono::milliseconds LastByteRecheck = 10ms;

// The print system may ask who the pupil is; there is nobody to ask on a worker thread (libcups
// would otherwise prompt on a terminal), so a request that needs a password is refused.
const char *NoPassword(const char *, http_t *, const char *, const char *, void *)
{
    return nullptr;
}

// A failure that is none of the print system's, as the pupil reads it.
std::string Other(const std::string &what)
{
    return PrintError(Failure::Other, {}, what).what();
}

// The worker thread of one print, never joined: finds the destination, waits for the document,
// hands it over as a job named `title`, follows the job, and tells all through `control`.
void Work(const std::shared_ptr<PrintControl> &control, const std::string &title)
{
    const auto fail = [&control](const std::string &message) {
        if (control->End())
            control->Tell({ Report::Kind::Failed, {}, message });
    };
    try {
        const CupsLibrary *cups = CupsLibrary::Get();
        if (!cups)
            throw PrintError(Failure::LibraryMissing);
        cups->cupsSetPasswordCB2(&NoPassword, nullptr);
        ServerConnection connection(*cups, *control);
        const Destination destination = FindDefaultDestination(connection);
        control->Tell({ Report::Kind::PaperKnown, destination.Media, {}, 0 });
        const std::optional<std::string> pdf = control->WaitForDocument();
        if (!pdf)
            return;
        const SubmittedJob job = SubmitJob(connection, destination, title, *pdf);
        if (!control->End())
            return;
        control->Tell({ Report::Kind::HandedOver, {}, destination.Name, job.Id });
        if (const std::optional<std::string> reason = FollowJob(connection, destination, job)) {
            control->Tell({ Report::Kind::JobFailed,
                            {},
                            PrintError(Failure::JobFailed, destination.Name, *reason).what() });
        }
    } catch (const PrintError &error) {
        fail(error.what());
    } catch (const std::bad_alloc &) {
        fail(Other("the computer ran out of memory"));
    } catch (const std::exception &error) {
        fail(Other(error.what()));
    }
}

QString Text(const std::string &text)
{
    return QString::fromStdString(text);
}

} // namespace

Printer::Printer(QObject *parent, std::chrono::seconds answerLimit)
    : QObject(parent), m_answerLimit(answerLimit)
{
    m_watchdog.setSingleShot(true);
    // A coarse timer may fire late by a twentieth of its interval.
    m_watchdog.setTimerType(Qt::PreciseTimer);
    connect(&m_watchdog, &QTimer::timeout, this, &Printer::CheckSilence);
}

Printer::~Printer()
{
    Stop();
}

void Printer::Print(const QString &title, DrawPdf draw)
{
    m_queue.push_back({ title, std::move(draw), nullptr });
    // From the event loop, so that nothing is told before Print returns.
    if (!m_current)
        QMetaObject::invokeMethod(this, "StartNext", Qt::QueuedConnection);
}

bool Printer::IsHandingOver() const
{
    return m_current || !m_queue.empty();
}

void Printer::Stop()
{
    m_queue.clear();
    m_current.reset();
    m_watchdog.stop();
    for (const std::shared_ptr<PrintControl> &control : m_started)
        control->Stop();
    m_started.clear();
}

void Printer::Deliver()
{
    const QPointer<Printer> alive(this);
    // A copy: what is told may start the next print.
    const std::vector<std::shared_ptr<PrintControl>> started = m_started;
    for (const std::shared_ptr<PrintControl> &control : started) {
        for (const Report &report : control->TakeReports()) {
            // The worker told HandedOver or Failed only if it decided how the hand-over ended,
            // which leaves the print current.
            const bool current = m_current && m_current->Control == control;
            switch (report.What) {
            case Report::Kind::PaperKnown:
                if (current && !control->HasEnded())
                    DrawFor(report.Media);
                break;
            case Report::Kind::HandedOver:
                if (current) {
                    Conclude([this, printer = Text(report.Text), jobId = report.JobId] {
                        Q_EMIT HandedOver(printer, jobId);
                    });
                }
                break;
            case Report::Kind::Failed:
                if (current)
                    Conclude([this, message = Text(report.Text)] { Q_EMIT Failed(message); });
                break;
            case Report::Kind::JobFailed:
                Q_EMIT Failed(Text(report.Text));
                break;
            case Report::Kind::Finished:
                std::erase(m_started, control);
                break;
            }
            // A receiver of what was told may have destroyed this object.
            if (!alive)
                return;
        }
    }
}

void Printer::StartNext()
{
    if (m_current || m_queue.empty())
        return;
    const auto control = std::make_shared<PrintControl>(this, m_answerLimit);
    // A print stopped here tells nothing more.
    std::erase_if(m_started, [](const std::shared_ptr<PrintControl> &started) {
        return started->StopRequested();
    });
    m_started.push_back(control);
    m_current = std::move(m_queue.front());
    m_current->Control = control;
    m_queue.pop_front();
    try {
        std::thread([control, title = m_current->Title.toStdString()] {
            Work(control, title);
            control->Tell({ Report::Kind::Finished, {}, {}, 0 });
        }).detach();
    } catch (const std::exception &error) {
        FailCurrent(Text(Other(std::string("the print could not be started: ") + error.what())));
        return;
    }
    WatchSilence();
}

void Printer::DrawFor(const Paper &paper)
{
    QByteArray pdf;
    try {
        pdf = m_current->Draw(paper);
    } catch (const std::exception &error) {
        FailCurrent(QString::fromUtf8(error.what()));
        return;
    } catch (...) {
        FailCurrent(Text(Other("the report could not be drawn")));
        return;
    }
    // A copy of its own for the worker: nothing of Qt's is shared between the threads.
    m_current->Control->SetDocument(pdf.toStdString());
    WatchSilence();
}

// Arms the watchdog for the moment the print system will have been silent for the answer limit.
void Printer::WatchSilence()
{
    const Clock::duration left = m_current->Control->LastAnswer() + m_answerLimit - Clock::now();
    m_watchdog.start(std::max(std::chrono::ceil<std::chrono::milliseconds>(left), 0ms));
}

void Printer::CheckSilence()
{
    if (!m_current)
        return;
    if (Clock::now() < m_current->Control->LastAnswer() + m_answerLimit)
        WatchSilence();
    else
        FailCurrent(Text(PrintError(Failure::Unanswered, {}, {}, m_answerLimit).what()));
}

// Gives the current print up, unless its worker has decided how it ended.
void Printer::FailCurrent(const QString &message)
{
    switch (m_current->Control->GiveUpWaiting()) {
    case PrintControl::GiveUp::Decided:
        break;
    case PrintControl::GiveUp::Settled:
        // The worker's word is on its way.
        return;
    case PrintControl::GiveUp::InFlight:
        m_watchdog.start(LastByteRecheck);
        return;
    }
    Conclude([this, message] { Q_EMIT Failed(message); });
}

// The current print has ended: the next one starts, then `announce` tells how this one ended.
void Printer::Conclude(const std::function<void()> &announce)
{
    m_current.reset();
    m_watchdog.stop();
    if (!m_queue.empty())
        QMetaObject::invokeMethod(this, "StartNext", Qt::QueuedConnection);
    const QPointer<Printer> alive(this);
    announce();
    // A receiver of the announcement may have destroyed this object, which cppcheck does not see.
    // cppcheck-suppress knownConditionTrueFalse
    if (alive && !IsHandingOver())
        Q_EMIT Idle();
}

} // namespace printing
