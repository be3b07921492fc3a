// SPDX-License-Identifier: MIT
#pragma once

#include "printout/Paper.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class QObject;

namespace printing {

// What the Printer and the worker thread of one print share, each as long as it needs it: who
// decides how the hand-over ended, the last-byte gate, the stop, the document and the worker's
// reports, each crossing threads through its atomics and mutex only (see docs/printing.md).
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
        printout::Paper Media;
        std::string Text;
        int JobId = 0;
    };

    // How the Printer's attempt to give a print up came out: the print failed and the worker
    // stops; the worker had decided already; the last byte is on its way.
    enum class GiveUp { Decided, Settled, InFlight };

    // The worker's reports go to `printer`'s invokable Deliver, on its own thread.
    PrintControl(QObject *printer, std::chrono::seconds answerLimit)
        : m_answerLimit(answerLimit), m_printer(printer)
    {
    }

    std::chrono::seconds AnswerLimit() const { return m_answerLimit; }

    // The print system answered (or the Printer had nothing to ask of it until now).
    void Answered() { m_lastAnswer = Clock::now(); }
    Clock::time_point LastAnswer() const { return m_lastAnswer; }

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
        Answered();
    }

    // Ends the hand-over; true for the one call (of either side) that decided how it ended.
    bool End() { return m_phase.exchange(Phase::Ended) != Phase::Ended; }
    bool HasEnded() const { return m_phase == Phase::Ended; }

    // Printer: ends the hand-over and stops the worker (the print system has been silent too
    // long, or the document could not be drawn), unless the last byte is on its way.
    GiveUp GiveUpWaiting();

    // Printer: the print is abandoned (the hand-over, if under way, ends): the worker stops
    // waiting (for the print system, the document, a pause), and tells nothing more.
    void Stop();
    bool StopRequested() const { return m_stop; }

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
    std::atomic<Clock::time_point> m_lastAnswer{ Clock::now() };
    std::atomic<bool> m_stop{ false };

    std::mutex m_mutex;
    std::condition_variable m_changed;
    QObject *m_printer; // null once stopped
    std::optional<std::string> m_document;
    std::vector<Report> m_reports;
};

} // namespace printing
