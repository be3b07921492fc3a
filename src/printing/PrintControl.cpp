// SPDX-License-Identifier: MIT
#include "printing/PrintControl.h"

namespace printing {

// Settles between threads whether a print may still complete, through one atomic phase that
// nothing moves out of ended. Stopping ends the phase, sets the cancel flag and wakes the waits
// for the document or a pause, which share a mutex and condition variable. Time without an answer
// counts from construction.
PrintControl::PrintControl() : m_lastAnswer(Clock::now().time_since_epoch().count()) { }

void PrintControl::Answered()
{
    m_lastAnswer.store(Clock::now().time_since_epoch().count());
}

PrintControl::Clock::time_point PrintControl::LastAnswer() const
{
    return Clock::time_point(Clock::duration(m_lastAnswer.load()));
}

bool PrintControl::BeginLastByte()
{
    Phase open = Phase::Open;
    return m_phase.compare_exchange_strong(open, Phase::SendingLastByte);
}

void PrintControl::LastByteSent()
{
    Phase sending = Phase::SendingLastByte;
    // Fails if End came in between, so an ended print stays ended.
    m_phase.compare_exchange_strong(sending, Phase::LastByteSent);
    Answered();
}

bool PrintControl::End()
{
    return m_phase.exchange(Phase::Ended) != Phase::Ended;
}

bool PrintControl::HasEnded() const
{
    return m_phase.load() == Phase::Ended;
}

PrintControl::GiveUp PrintControl::GiveUpWaiting()
{
    Phase phase = m_phase.load();
    for (;;) {
        if (phase == Phase::Ended)
            return GiveUp::Settled;
        if (phase == Phase::SendingLastByte)
            return GiveUp::InFlight;
        // A failed exchange loads the current phase into `phase`, and the checks above run again
        // on it.
        if (m_phase.compare_exchange_weak(phase, Phase::Ended))
            break;
    }
    Stop();
    return GiveUp::Decided;
}

void PrintControl::Stop()
{
    End();
    {
        // Without the lock, a waiter that has just seen no stop could miss the notification and
        // sleep on.
        const std::lock_guard lock(m_mutex);
        std::atomic_ref(m_cancel).store(1);
    }
    m_changed.notify_all();
}

bool PrintControl::StopRequested() const
{
    return std::atomic_ref(m_cancel).load() != 0;
}

int *PrintControl::CancelFlag()
{
    return &m_cancel;
}

void PrintControl::SetDocument(const QByteArray &pdf)
{
    {
        const std::lock_guard lock(m_mutex);
        m_document = pdf;
    }
    Answered();
    m_changed.notify_all();
}

std::optional<QByteArray> PrintControl::WaitForDocument()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_document || StopRequested(); });
    // A stop wins even when the document is there too.
    if (StopRequested())
        return std::nullopt;
    return m_document;
}

bool PrintControl::Pause(Clock::duration interval)
{
    std::unique_lock lock(m_mutex);
    // Gives false as soon as a stop is requested, true after the whole interval.
    return !m_changed.wait_for(lock, interval, [this] { return StopRequested(); });
}

} // namespace printing
