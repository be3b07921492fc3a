// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace printing {

// What the Printer and the worker thread of one print share; each holds it for as long as it
// needs it, so neither ever waits for the other to let go.
//
// It settles three things between them: who decides how the hand-over ended (the worker, with
// the print system's answer, or the Printer, when the print system has been silent too long:
// whichever comes first), whether the last byte of the job's request may still go (never once the
// Printer has given up, so that the scheduler, which creates a job only once its request is
// whole, never gets one the pupil was told had failed), and when the worker must stop waiting.
class PrintControl
{
public:
    using Clock = std::chrono::steady_clock;

    // How the Printer's attempt to give up on a silent print system came out.
    enum class GiveUp {
        Decided, // the print failed, and the worker stops
        Settled, // the worker had already decided
        InFlight, // the request's last byte is on its way: ask again in a moment
    };

    PrintControl();

    // The print system answered (or the Printer had nothing to ask of it until now).
    void Answered();
    Clock::time_point LastAnswer() const;

    // Worker: asks to send the request's last byte; false once the hand-over has ended.
    bool BeginLastByte();
    // Worker: the last byte has been written.
    void LastByteSent();

    // Ends the hand-over; true for the one call (of either side) that decided how it ended.
    bool End();
    bool HasEnded() const;

    // Printer: ends the hand-over because the print system has been silent too long.
    GiveUp GiveUpWaiting();

    // Printer: the print is abandoned (the hand-over, if still under way, ends), and the worker
    // stops waiting for anything: the print system, the document, a pause.
    void Stop();
    bool StopRequested() const;
    // The same request as an int that libcups reads while it connects (httpConnect2's `cancel`).
    int *CancelFlag();

    // Printer: the document to hand over, drawn for the destination's paper.
    void SetDocument(const QByteArray &pdf);
    // Worker: waits for the document; none when stopped first.
    std::optional<QByteArray> WaitForDocument();

    // Worker: waits `interval`, or less when stopped; false then.
    bool Pause(Clock::duration interval);

private:
    enum class Phase { Open, SendingLastByte, LastByteSent, Ended };

    std::atomic<Phase> m_phase{ Phase::Open };
    std::atomic<Clock::rep> m_lastAnswer;
    // Written through std::atomic_ref, read by libcups as a plain int.
    alignas(std::atomic_ref<int>::required_alignment) mutable int m_cancel = 0;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<QByteArray> m_document;
};

} // namespace printing
