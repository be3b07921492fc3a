// SPDX-License-Identifier: MIT
#pragma once

#include "printing/Paper.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class QObject;

namespace printing {

// What the Printer and the worker thread of one print share; each holds it for as long as it
// needs it, so neither ever waits for the other to let go. Everything in it goes from one thread
// to the other through its own atomics and mutex (see docs/printing.md).
//
// It settles who decides how the hand-over ended (the worker, with the print system's answer, or
// the Printer, when the print system has been silent too long: whichever comes first), whether
// the request's last byte may still go (never once the Printer has given up, so that the
// scheduler, which creates a job only once it has the request whole, never gets one the pupil was
// told had failed), and when the worker must stop waiting. It carries the document to the worker,
// and what the worker tells back.
class PrintControl
{
public:
    using Clock = std::chrono::steady_clock;

    // What the worker tells the Printer.
    struct Report
    {
        enum class Kind {
            PaperKnown, // the destination's paper is known: the document can be drawn on it
            HandedOver, // the job `JobId` was handed over whole to the printer `Text`
            Failed, // the print failed before its hand-over (the worker decided it): `Text` why
            JobFailed, // the job failed after its hand-over: `Text` says why
            Finished, // the worker has ended: it tells nothing more
        };
        Kind What;
        Paper Media;
        std::string Text;
        int JobId = 0;
    };

    // How the Printer's attempt to give up on a silent print system came out.
    enum class GiveUp {
        Decided, // the print failed, and the worker stops
        Settled, // the worker had already decided
        InFlight, // the request's last byte is on its way: ask again in a moment
    };

    // The worker's reports go to `printer`, whose Deliver method (invokable) takes them, on its
    // own thread; `answerLimit` is the longest the print system may be silent.
    PrintControl(QObject *printer, std::chrono::seconds answerLimit);

    std::chrono::seconds AnswerLimit() const { return m_answerLimit; }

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

    // Printer: the print is abandoned (the hand-over, if still under way, ends): the worker stops
    // waiting for anything (the print system, the document, a pause), and tells nothing more.
    void Stop();
    bool StopRequested() const;

    // Printer: the document to hand over, drawn for the destination's paper.
    void SetDocument(std::string pdf);
    // Worker: waits for the document; none when stopped first.
    std::optional<std::string> WaitForDocument();

    // Worker: waits `interval`, or less when stopped; false then.
    bool Pause(Clock::duration interval);

    // Worker: tells the Printer, unless it stopped the print.
    void Tell(Report report);
    // Printer: what the worker told since the last call.
    std::vector<Report> TakeReports();

private:
    enum class Phase { Open, SendingLastByte, LastByteSent, Ended };

    const std::chrono::seconds m_answerLimit;
    std::atomic<Phase> m_phase{ Phase::Open };
    std::atomic<Clock::rep> m_lastAnswer;
    std::atomic<bool> m_stop{ false };

    std::mutex m_mutex;
    std::condition_variable m_changed;
    QObject *m_printer; // null once stopped
    std::optional<std::string> m_document;
    std::vector<Report> m_reports;
};

} // namespace printing
