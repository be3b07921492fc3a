// SPDX-License-Identifier: MIT
#pragma once

#include "printout/Paper.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QObject;

namespace printing {

// What the PrintQueue and the worker thread of one print share, each as long as it needs it: who
// decides how the hand-over ended, the last-byte gate, the stop, the document and the worker's
// events, each crossing threads through its atomics and mutex only (see docs/printing.md).
class PrintControl
{
public:
    using Clock = std::chrono::steady_clock;

    // What the worker tells the PrintQueue.
    struct Event
    {
        enum class Kind {
            PaperKnown, // the destination's paper is known: the document can be drawn on it
            HandedOver, // the job `JobId` was handed over whole to the printer `Text`
            Failed, // the print failed before its hand-over (the worker decided it): `Text` why
            JobFailed, // the job failed after its hand-over: `Text` says why
            PasswordWanted, // the print server `Text` asks who prints: the password of `User`
            Withdrawn, // the pupil gave no password: the print ended, and nothing is told
            Finished, // the worker has ended: it tells nothing more
        };
        Kind What;
        printout::Paper Media;
        std::string Text;
        int JobId = 0;
        std::string User;
    };

    // How the PrintQueue's attempt to give a print up came out: the print failed and the worker
    // stops, before the request was whole or once it was (the print system has it all, and may
    // make the job); the worker had decided already; the last byte is on its way; the pupil is
    // being asked for a password, which the print system's silence does not count.
    enum class GiveUp { Decided, DecidedOnceWhole, Settled, InFlight, PupilAsked };

    // The worker's events go to `queue`'s invokable Deliver, on its own thread.
    PrintControl(QObject *queue, std::chrono::seconds responseLimit)
        : m_responseLimit(responseLimit), m_queue(queue)
    {
    }

    std::chrono::seconds ResponseLimit() const { return m_responseLimit; }

    // The print system responded (or the PrintQueue had nothing to ask of it until now).
    void Responded() { m_lastResponse = Clock::now(); }
    Clock::time_point LastResponse() const { return m_lastResponse; }

    // Worker: asks to send the request's last byte; false once the hand-over has ended.
    bool BeginLastByte()
    {
        Phase open = Phase::Open;
        return m_phase.compare_exchange_strong(open, Phase::SendingLastByte);
    }
    // Worker: the last byte has been written.
    void LastByteSent()
    {
        Phase sending = Phase::SendingLastByte;
        m_phase.compare_exchange_strong(sending, Phase::LastByteSent);
        Responded();
    }

    // Worker: the print system refused the whole request (asking who prints, for one): it goes
    // again. False once the hand-over has ended.
    bool Reopen()
    {
        Phase whole = Phase::LastByteSent;
        return m_phase.compare_exchange_strong(whole, Phase::Open);
    }

    // Worker: asks the pupil, through the PrintQueue, for the password of `user` on the print
    // server `server` while the hand-over is open, and waits for the answer. True with the user
    // name and password given, in `user` and `password`; false when the pupil gave none, the
    // print stopped, or the hand-over is not open.
    bool AskForPassword(const std::string &server, std::string &user, std::string &password);
    // PrintQueue: the pupil's answer to AskForPassword, copied for the worker, or none. Either
    // counts as a response of the print system's: its silence is counted from now on.
    void GivePassword(const std::string &user, std::string_view password);
    void DeclinePassword();
    // Whether the pupil gave no password when asked.
    bool Declined() const { return m_declined; }

    // Ends the hand-over; true for the one call (of either side) that decided how it ended.
    bool End() { return m_phase.exchange(Phase::Ended) != Phase::Ended; }
    bool HasEnded() const { return m_phase == Phase::Ended; }
    // Whether the request's last byte has gone: the print system has it all.
    bool IsWhole() const { return m_phase == Phase::LastByteSent; }

    // PrintQueue: ends the hand-over and stops the worker (the print system has been silent too
    // long, or the document could not be drawn), unless the worker decided first or the last byte
    // is on its way.
    GiveUp GiveUpWaiting();

    // PrintQueue: the print is abandoned (the hand-over, if under way, ends): the worker stops
    // waiting (for the print system, the document, a pause), and tells nothing more.
    void Stop();
    bool StopRequested() const { return m_stop; }

    // PrintQueue: the document to hand over, drawn for the destination's paper.
    void SetDocument(std::string pdf);
    // Worker: waits for the document; none when stopped first.
    std::optional<std::string> WaitForDocument();

    // Worker: waits `interval`, or less when stopped; false then.
    bool Pause(Clock::duration interval);

    // Worker: tells the PrintQueue, unless it stopped the print.
    void Tell(Event event);
    // PrintQueue: what the worker told since the last call.
    std::vector<Event> TakeEvents();

private:
    enum class Phase { Open, AskingPupil, SendingLastByte, LastByteSent, Ended };

    // Takes the pupil's answer, which `take` writes under the mutex, if one is awaited.
    template <typename Take>
    void Answer(const Take &take);

    const std::chrono::seconds m_responseLimit;
    std::atomic<Phase> m_phase{ Phase::Open };
    std::atomic<Clock::time_point> m_lastResponse{ Clock::now() };
    std::atomic<bool> m_stop{ false };
    std::atomic<bool> m_declined{ false };

    std::mutex m_mutex;
    std::condition_variable m_changed;
    QObject *m_queue; // null once stopped
    std::optional<std::string> m_document;
    std::vector<Event> m_events;
    bool m_answered = false;
    std::string m_user;
    std::string m_password; // overwritten once the worker has it
};

} // namespace printing
