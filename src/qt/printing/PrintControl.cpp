// SPDX-License-Identifier: MIT
#include "printing/PrintControl.h"

#include <QMetaObject>
#include <QObject>

namespace printing {

PrintControl::GiveUp PrintControl::GiveUpWaiting()
{
    Phase phase = m_phase.load();
    for (;;) {
        if (phase == Phase::Ended)
            return GiveUp::Settled;
        if (phase == Phase::SendingLastByte)
            return GiveUp::InFlight;
        if (m_phase.compare_exchange_weak(phase, Phase::Ended))
            break;
    }
    Stop();
    return phase == Phase::LastByteSent ? GiveUp::DecidedOnceWhole : GiveUp::Decided;
}

void PrintControl::Stop()
{
    End();
    {
        // Under the mutex, so that a worker about to wait sees it, and an event being told
        // reaches the PrintQueue before it goes on.
        const std::lock_guard lock(m_mutex);
        m_stop = true;
        m_queue = nullptr;
        m_events.clear();
    }
    m_changed.notify_all();
}

void PrintControl::SetDocument(std::string pdf)
{
    {
        const std::lock_guard lock(m_mutex);
        m_document = std::move(pdf);
    }
    Responded();
    m_changed.notify_all();
}

std::optional<std::string> PrintControl::WaitForDocument()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_document || StopRequested(); });
    if (StopRequested())
        return std::nullopt;
    return std::move(m_document);
}

bool PrintControl::Pause(Clock::duration interval)
{
    std::unique_lock lock(m_mutex);
    return !m_changed.wait_for(lock, interval, [this] { return StopRequested(); });
}

void PrintControl::Tell(Event event)
{
    const std::lock_guard lock(m_mutex);
    if (!m_queue)
        return;
    m_events.push_back(std::move(event));
    // Only the PrintQueue's name of the method crosses Qt's queue (Qt's own locks, which a thread
    // checker may not see); the event itself goes through this object's mutex. Held meanwhile,
    // so that the PrintQueue cannot stop listening and be destroyed in between.
    QMetaObject::invokeMethod(m_queue, "Deliver", Qt::QueuedConnection);
}

std::vector<PrintControl::Event> PrintControl::TakeEvents()
{
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_events, {});
}

} // namespace printing
