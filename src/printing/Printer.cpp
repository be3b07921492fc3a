// SPDX-License-Identifier: MIT
#include "printing/Printer.h"

#include "printing/Mailbox.h"
#include "printing/PrintControl.h"
#include "printing/PrintMessages.h"
#include "printing/PrintWorker.h"

#include <QPointer>

#include <algorithm>

namespace printing {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// How long the last byte of a request may take to leave (it goes at once, the connection having
// room for it) before the Printer gives up on the print system all the same.
constexpr Clock::duration LastByteGrace = 500ms;
// How often the Printer looks again while that byte is on its way.
constexpr std::chrono::milliseconds LastByteRecheck = 10ms;

QString Text(std::string_view message)
{
    return QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
}

} // namespace

Printer::Printer(QObject *parent)
    : QObject(parent),
      m_mailbox(std::make_shared<Mailbox>([this](const Mailbox::Delivery &delivery) {
          Q_EMIT Posted(delivery, QPrivateSignal());
      }))
{
    connect(
            this, &Printer::Posted, this, [](const std::function<void()> &delivery) { delivery(); },
            Qt::QueuedConnection);
    // From the event loop, so that nothing is told before Print returns. A start asked for while
    // a print is under way does nothing.
    connect(this, &Printer::StartRequested, this, &Printer::StartNext, Qt::QueuedConnection);
    m_watchdog.setSingleShot(true);
    // A coarse timer may fire late by a twentieth of its interval.
    m_watchdog.setTimerType(Qt::PreciseTimer);
    connect(&m_watchdog, &QTimer::timeout, this, &Printer::CheckSilence);
}

Printer::~Printer()
{
    m_mailbox->Close();
    for (const std::weak_ptr<PrintControl> &started : m_started) {
        if (const std::shared_ptr<PrintControl> control = started.lock())
            control->Stop();
    }
}

void Printer::Print(const QString &title, DrawPdf draw)
{
    m_queue.push_back({ title, std::move(draw) });
    if (!m_current)
        Q_EMIT StartRequested(QPrivateSignal());
}

bool Printer::IsHandingOver() const
{
    return m_current || !m_queue.empty();
}

WorkerReports Printer::MakeReports(quint64 number)
{
    const std::shared_ptr<Mailbox> mailbox = m_mailbox;
    WorkerReports reports;
    reports.PaperKnown = [mailbox, this, number](const Paper &paper) {
        mailbox->Post([this, number, paper] { DrawFor(number, paper); });
    };
    reports.HandedOver = [mailbox, this, number](const std::string &printer, int jobId) {
        mailbox->Post([this, number, printer = Text(printer), jobId] {
            OnHandedOver(number, printer, jobId);
        });
    };
    reports.Failed = [mailbox, this, number](const std::string &message) {
        mailbox->Post([this, number, message = Text(message)] { OnFailed(number, message); });
    };
    return reports;
}

void Printer::StartNext()
{
    if (m_current || m_queue.empty())
        return;
    const quint64 number = ++m_printsStarted;
    const auto control = std::make_shared<PrintControl>();
    std::erase_if(m_started,
                  [](const std::weak_ptr<PrintControl> &started) { return started.expired(); });
    m_started.push_back(control);
    m_current = Current{ number, std::move(m_queue.front()), control };
    m_queue.pop_front();
    try {
        StartPrintWorker(control, MakeReports(number), m_current->Asked.Title.toStdString());
    } catch (const std::exception &) {
        FailCurrent(Text(InvalidPrinterMessage));
        return;
    }
    WatchSilence();
}

void Printer::DrawFor(quint64 number, const Paper &paper)
{
    if (!m_current || m_current->Number != number || m_current->Control->HasEnded())
        return;
    QByteArray pdf;
    try {
        pdf = m_current->Asked.Draw(paper);
    } catch (const std::exception &error) {
        FailCurrent(QString::fromUtf8(error.what()));
        return;
    } catch (...) {
        FailCurrent(Text(InvalidPrinterMessage));
        return;
    }
    m_current->Control->SetDocument(pdf);
    WatchSilence();
}

void Printer::OnHandedOver(quint64 number, const QString &printer, int jobId)
{
    if (!m_current || m_current->Number != number)
        return;
    Conclude([this, printer, jobId] { Q_EMIT HandedOver(printer, jobId); });
}

void Printer::OnFailed(quint64 number, const QString &message)
{
    // A job followed after its hand-over may fail while later prints are under way.
    if (!m_current || m_current->Number != number) {
        Q_EMIT Failed(message);
        return;
    }
    Conclude([this, message] { Q_EMIT Failed(message); });
}

// Arms the watchdog for the moment the print system will have been silent for AnswerLimit.
void Printer::WatchSilence()
{
    const Clock::duration left = m_current->Control->LastAnswer() + AnswerLimit - Clock::now();
    m_watchdog.start(std::max(std::chrono::ceil<std::chrono::milliseconds>(left), 0ms));
}

void Printer::CheckSilence()
{
    if (!m_current)
        return;
    PrintControl &control = *m_current->Control;
    const Clock::time_point due = control.LastAnswer() + AnswerLimit;
    if (Clock::now() < due) {
        WatchSilence();
        return;
    }
    switch (control.GiveUpWaiting()) {
    case PrintControl::GiveUp::Decided:
        break;
    case PrintControl::GiveUp::Settled:
        // The worker's word is on its way.
        return;
    case PrintControl::GiveUp::InFlight:
        if (Clock::now() < due + LastByteGrace) {
            m_watchdog.start(LastByteRecheck);
            return;
        }
        if (!control.End())
            return;
        control.Stop();
        break;
    }
    Conclude([this] { Q_EMIT Failed(Text(UnreachablePrinterMessage(AnswerLimit))); });
}

void Printer::FailCurrent(const QString &message)
{
    PrintControl &control = *m_current->Control;
    if (!control.End())
        return;
    control.Stop();
    Conclude([this, message] { Q_EMIT Failed(message); });
}

// The current print has ended: the next one starts, then `announce` tells how this one ended.
void Printer::Conclude(const std::function<void()> &announce)
{
    m_current.reset();
    m_watchdog.stop();
    if (!m_queue.empty())
        Q_EMIT StartRequested(QPrivateSignal());
    // A receiver of the announcement may destroy this object.
    const QPointer<Printer> alive(this);
    announce();
    if (alive && !IsHandingOver())
        Q_EMIT Idle();
}

} // namespace printing
