// SPDX-License-Identifier: MIT
#include "printing/PrintQueue.h"

#include "printing/Authentication.h"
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
using Event = PrintControl::Event;

// How often the PrintQueue looks again while a request's last byte is on its way (it goes at once:
// the connection has room for it).
constexpr std::chrono::milliseconds LastByteRecheck = 10ms;

// A failure that is none of the print system's, as the pupil reads it.
std::string Other(const std::string &what)
{
    return PrintError(Failure::Other, {}, what).what();
}

// The worker thread of one print, never joined: finds the destination, waits for the document,
// hands it over as a job named `title`, follows the job, and tells all through `control`.
void Work(const std::shared_ptr<PrintControl> &control, const std::string &title)
{
    // A print the pupil gave no password for ends without a word.
    const auto fail = [&control](const std::string &message) {
        if (control->End()) {
            control->Tell(control->Declined() ? Event{ Event::Kind::Withdrawn, {}, {}, 0, {} }
                                              : Event{ Event::Kind::Failed, {}, message, 0, {} });
        }
    };
    try {
        const CupsLibrary *cups = CupsLibrary::Get();
        if (!cups)
            throw PrintError(Failure::LibraryMissing);
        ServerConnection connection(*cups, *control);
        Authentication authentication(connection);
        const Destination destination = FindDefaultDestination(connection);
        control->Tell({ Event::Kind::PaperKnown, destination.Media, {}, 0, {} });
        const std::optional<std::string> pdf = control->WaitForDocument();
        if (!pdf)
            return;
        const SubmittedJob job = SubmitJob(connection, authentication, destination, title, *pdf);
        if (!control->End())
            return;
        control->Tell({ Event::Kind::HandedOver, {}, destination.Name, job.Id, {} });
        if (const std::optional<std::string> reason = FollowJob(connection, destination, job)) {
            control->Tell({ Event::Kind::JobFailed,
                            {},
                            PrintError(Failure::JobFailed, destination.Name, *reason).what(),
                            0,
                            {} });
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

PrintQueue::PrintQueue(QObject *parent, std::chrono::seconds responseLimit)
    : QObject(parent), m_responseLimit(responseLimit)
{
    m_watchdog.setSingleShot(true);
    // A coarse timer may fire late by a twentieth of its interval.
    m_watchdog.setTimerType(Qt::PreciseTimer);
    connect(&m_watchdog, &QTimer::timeout, this, &PrintQueue::CheckSilence);
}

PrintQueue::~PrintQueue()
{
    Stop();
}

void PrintQueue::Print(const QString &title, DrawPdf draw)
{
    m_queue.push_back({ title, std::move(draw), nullptr });
    // From the event loop, so that nothing is told before Print returns.
    if (!m_current)
        QMetaObject::invokeMethod(this, "StartNext", Qt::QueuedConnection);
}

bool PrintQueue::IsHandingOver() const
{
    return !m_queue.empty() || (m_current && !m_current->Control->IsWhole());
}

void PrintQueue::Stop()
{
    m_queue.clear();
    m_current.reset();
    m_watchdog.stop();
    for (const std::shared_ptr<PrintControl> &control : m_started)
        control->Stop();
    m_started.clear();
}

void PrintQueue::Deliver()
{
    const QPointer<PrintQueue> alive(this);
    // A copy: what is told may start the next print.
    const std::vector<std::shared_ptr<PrintControl>> started = m_started;
    for (const std::shared_ptr<PrintControl> &control : started) {
        for (const Event &event : control->TakeEvents()) {
            // The worker told HandedOver or Failed only if it decided how the hand-over ended,
            // which leaves the print current.
            const bool current = m_current && m_current->Control == control;
            switch (event.What) {
            case Event::Kind::PaperKnown:
                if (current && !control->HasEnded())
                    DrawFor(event.Media);
                break;
            case Event::Kind::HandedOver:
                if (current) {
                    Conclude([this, printer = Text(event.Text), jobId = event.JobId] {
                        Q_EMIT HandedOver(printer, jobId);
                    });
                }
                break;
            case Event::Kind::Failed:
                if (current)
                    Conclude([this, message = Text(event.Text)] { Q_EMIT Failed(message); });
                break;
            case Event::Kind::JobFailed:
                Q_EMIT Failed(Text(event.Text));
                break;
            case Event::Kind::PasswordWanted:
                if (current)
                    AskForPassword(control, Text(event.Text), Text(event.User));
                break;
            case Event::Kind::Withdrawn:
                if (current)
                    Conclude([] {});
                break;
            case Event::Kind::Finished:
                std::erase(m_started, control);
                break;
            }
            // A receiver of what was told may have destroyed this object.
            if (!alive)
                return;
        }
    }
}

void PrintQueue::StartNext()
{
    if (m_current || m_queue.empty())
        return;
    const auto control = std::make_shared<PrintControl>(this, m_responseLimit);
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
            control->Tell({ Event::Kind::Finished, {}, {}, 0, {} });
        }).detach();
    } catch (const std::exception &error) {
        FailCurrent(Text(Other(std::string("the print could not be started: ") + error.what())));
        return;
    }
    WatchSilence();
}

void PrintQueue::DrawFor(const Paper &paper)
{
    QByteArray pdf;
    try {
        pdf = m_current->Draw(paper);
    } catch (const std::exception &error) {
        FailCurrent(QString::fromUtf8(error.what()));
        return;
    } catch (...) {
        FailCurrent(Text(PrintError(Failure::NotDrawn).what()));
        return;
    }
    // A copy of its own for the worker: nothing of Qt's is shared between the threads.
    m_current->Control->SetDocument(pdf.toStdString());
    WatchSilence();
}

// Asks for the password through PasswordWanted; a question that its receivers leave unanswered
// is answered with none.
void PrintQueue::AskForPassword(const std::shared_ptr<PrintControl> &control, const QString &server,
                                const QString &user)
{
    const QPointer<PrintQueue> alive(this);
    Q_EMIT PasswordWanted(server, user);
    // A receiver may have destroyed this object, which cppcheck does not see.
    // cppcheck-suppress knownConditionTrueFalse
    if (alive && m_current && m_current->Control == control)
        DeclinePassword();
}

void PrintQueue::GivePassword(const QString &user, QString &password)
{
    QByteArray secret = password.toUtf8();
    std::fill(password.begin(), password.end(), QChar());
    if (m_current) {
        m_current->Control->GivePassword(user.toStdString(),
                                         { secret.constData(), std::size_t(secret.size()) });
        WatchSilence();
    }
    std::fill(secret.begin(), secret.end(), '\0');
}

void PrintQueue::DeclinePassword()
{
    if (m_current) {
        m_current->Control->DeclinePassword();
        WatchSilence();
    }
}

// Arms the watchdog for the moment the print system will have been silent for the response limit.
void PrintQueue::WatchSilence()
{
    const Clock::duration left =
            m_current->Control->LastResponse() + m_responseLimit - Clock::now();
    m_watchdog.start(std::max(std::chrono::ceil<std::chrono::milliseconds>(left), 0ms));
}

void PrintQueue::CheckSilence()
{
    if (!m_current)
        return;
    if (Clock::now() < m_current->Control->LastResponse() + m_responseLimit)
        WatchSilence();
    else
        FailCurrent(Text(PrintError(Failure::Unanswered, {}, {}, m_responseLimit).what()));
}

// Gives the current print up, unless its worker has decided how it ended.
void PrintQueue::FailCurrent(const QString &message)
{
    switch (m_current->Control->GiveUpWaiting()) {
    case PrintControl::GiveUp::Decided:
        break;
    case PrintControl::GiveUp::DecidedOnceWhole:
        // Silent once it had the whole request: the print system may well make the job.
        Conclude([this] {
            Q_EMIT Failed(
                    Text(PrintError(Failure::UnansweredOnceSent, {}, {}, m_responseLimit).what()));
        });
        return;
    case PrintControl::GiveUp::Settled:
        // The worker's word is on its way.
        return;
    case PrintControl::GiveUp::InFlight:
        m_watchdog.start(LastByteRecheck);
        return;
    case PrintControl::GiveUp::PupilAsked:
        // Watched again once the pupil has answered.
        return;
    }
    Conclude([this, message] { Q_EMIT Failed(message); });
}

// The current print has ended: the next one starts, then `announce` tells how this one ended.
void PrintQueue::Conclude(const std::function<void()> &announce)
{
    m_current.reset();
    m_watchdog.stop();
    if (!m_queue.empty())
        QMetaObject::invokeMethod(this, "StartNext", Qt::QueuedConnection);
    const QPointer<PrintQueue> alive(this);
    announce();
    // A receiver of the announcement may have destroyed this object, which cppcheck does not see.
    // cppcheck-suppress knownConditionTrueFalse
    if (alive && !IsHandingOver())
        Q_EMIT Idle();
}

} // namespace printing
