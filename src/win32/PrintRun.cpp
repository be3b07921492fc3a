// SPDX-License-Identifier: MIT
#include "win32/PrintRun.h"

#include "printout/PrintFailure.h"
#include "win32/PrintMessages.h"
#include "win32/PrintProcess.h"

#include <exception>
#include <thread>
#include <utility>

namespace win32 {

using printout::Failure;
using printout::PrintError;

namespace {

using Clock = std::chrono::steady_clock;

// How long the watching thread waits for the process between two looks at its output.
constexpr DWORD LookAgainMilliseconds = 20;

// Words a failure that has no kind of its own, so that it reads like the other print failures.
std::string Other(const std::string &reason)
{
    return PrintError(Failure::Other, {}, reason).what();
}

// Runs the print's process and follows what it tells until the print has ended, it has been
// silent for `responseLimit`, or the run is stopped (then it tells nothing).
std::optional<PrintRun::Outcome> Watch(const PrintRun &run,
                                       const std::vector<reportlines::Line> &lines,
                                       std::chrono::milliseconds responseLimit)
{
    PrintProcess process(EncodeReport(lines));
    MessageReader reader;
    // Silence is counted from here, so a process that never tells anything runs into the limit
    // too.
    Clock::time_point lastResponse = Clock::now();
    for (;;) {
        // Looked at once in each pass, so a stop is noticed after about one wait of 20 ms. The
        // empty result keeps Start from calling Conclude.
        if (run.StopRequested())
            return std::nullopt;
        // This wait is also the loop's pause. The end is noted before the output is read, so what
        // the process wrote just before it ended is still taken in this pass.
        const bool ended = process.WaitForEnd(LookAgainMilliseconds);
        if (const std::optional<std::string> bytes = process.Received())
            reader.Add(*bytes);
        // One read may bring several messages, or part of one, so the reader is emptied before
        // anything else is judged.
        while (const std::optional<PrintMessage> message = reader.Next()) {
            switch (message->What) {
            case PrintMessage::Kind::Responded:
                lastResponse = Clock::now();
                break;
            case PrintMessage::Kind::HandedOver:
                return PrintRun::Outcome{ true, message->Text };
            case PrintMessage::Kind::Failed:
                return PrintRun::Outcome{ false, message->Text };
            }
        }
        // Must come after the messages: a process that told its result and then ended has already
        // returned above, and only one that ended without a result gets here.
        if (reader.Broken() || ended) {
            return PrintRun::Outcome{ false,
                                      Other("the printing process ended without telling how the "
                                            "print went (exit code "
                                            + std::to_string(process.ExitCode()) + ")") };
        }
        // Measured from the last response, not from the start: with a limit of 30 s and a response
        // at 25 s, the print has until 55 s.
        if (Clock::now() - lastResponse >= responseLimit) {
            const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(responseLimit);
            return PrintRun::Outcome{ false,
                                      PrintError(Failure::Unanswered, {}, {}, seconds).what() };
        }
    }
}

} // namespace

void PrintRun::Start(const std::shared_ptr<PrintRun> &run, std::vector<reportlines::Line> lines,
                     std::chrono::milliseconds responseLimit)
{
    // Nothing joins this thread. Its own copy of the shared pointer keeps the run alive until it
    // is done, even if the queue has let go of it.
    std::thread([run, lines = std::move(lines), responseLimit] {
        try {
            if (std::optional<Outcome> outcome = Watch(*run, lines, responseLimit))
                run->Conclude(std::move(*outcome));
        } catch (const std::exception &error) {
            // An exception that left the thread's function would terminate the whole program, so
            // it becomes a failed outcome instead.
            run->Conclude({ false, Other(error.what()) });
        }
    }).detach();
}

std::optional<PrintRun::Outcome> PrintRun::TakeOutcome()
{
    const std::lock_guard lock(m_mutex);
    // Moving out of an optional would leave it engaged, so it is exchanged for an empty one: an
    // outcome is given once.
    return std::exchange(m_outcome, std::nullopt);
}

void PrintRun::Conclude(Outcome outcome)
{
    if (m_stop)
        return;
    {
        // The lock ends before the message is posted, so the window's thread finds the outcome
        // stored and the mutex released.
        const std::lock_guard lock(m_mutex);
        m_outcome = std::move(outcome);
    }
    PostMessageW(m_window, m_message, 0, 0);
}

} // namespace win32
