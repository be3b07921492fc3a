// SPDX-License-Identifier: MIT
#include "printing/PrintControl.h"

#include "printing/Secret.h"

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
        if (phase == Phase::AskingPupil)
            return GiveUp::PupilAsked;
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

bool PrintControl::AskForPassword(const std::string &server, std::string &user,
                                  std::string &password)
{
    Phase open = Phase::Open;
    if (!m_phase.compare_exchange_strong(open, Phase::AskingPupil))
        return false;
    Tell({ Event::Kind::PasswordWanted, {}, server, 0, user });
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_answered || StopRequested(); });
    Phase asking = Phase::AskingPupil;
    const bool given =
            m_phase.compare_exchange_strong(asking, Phase::Open) && m_answered && !m_declined;
    if (given) {
        user = m_user;
        password.assign(m_password);
    }
    Forget(m_password);
    m_answered = false;
    return given;
}

template <typename Take>
void PrintControl::Answer(const Take &take)
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_phase != Phase::AskingPupil || m_answered)
            return;
        take();
        m_answered = true;
    }
    Responded();
    m_changed.notify_all();
}

void PrintControl::GivePassword(const std::string &user, std::string_view password)
{
    Answer([&] {
        m_user = user;
        m_password.assign(password);
    });
}

void PrintControl::DeclinePassword()
{
    Answer([this] { m_declined = true; });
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
