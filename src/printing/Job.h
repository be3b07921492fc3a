// SPDX-License-Identifier: MIT
#pragma once

#include "printing/Paper.h"

#include <cups/cups.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// What the worker thread of a print does with the print system, on its connection (see
// docs/printing.md). Each throws PrintError.
namespace printing {

class CupsLibrary;
class PrintControl;
class PrintError;

// A connection to the print system the client settings name, for the exchanges of one print on
// its worker thread: each wait of libcups's on it ends soon after a stop, or the exchange limit.
class ServerConnection
{
public:
    using Clock = std::chrono::steady_clock;

    // Connects, within the control's answer limit.
    ServerConnection(const CupsLibrary &cups, PrintControl &control);
    ~ServerConnection();
    ServerConnection(const ServerConnection &) = delete;
    ServerConnection &operator=(const ServerConnection &) = delete;

    const CupsLibrary &Cups() const { return m_cups; }
    PrintControl &Control() const { return m_control; }
    http_t *Http() const { return m_http; }

    // Why an exchange had no answer: the print system could not be reached.
    PrintError Unreachable() const;

    // Connects afresh to the same address (no new host-name lookup); false when it cannot.
    bool Reconnect();

    // A new exchange: waits from now on end once `limit` has passed too, not only on a stop.
    void LimitWaits(std::chrono::milliseconds limit);

    // Whether a wait cut short (by a stop request or the limit) ended the last call.
    bool WasCutShort() const { return m_cutShort; }
    // Whether libcups may go on waiting: no stop request, no limit passed (else WasCutShort).
    bool KeepWaiting();
    // How often libcups asks KeepWaiting while it waits, in milliseconds.
    static constexpr int PollMilliseconds = 100;

private:
    const CupsLibrary &m_cups;
    PrintControl &m_control;
    // The print server named in the settings, or empty for this machine's own print system.
    std::string m_namedServer;
    http_t *m_http = nullptr;
    std::optional<Clock::time_point> m_deadline;
    bool m_cutShort = false;
};

// The destination a job goes to, as CUPS's own tools find and fill it in.
struct Destination
{
    std::string Name; // the queue's name, without the instance
    std::string Uri; // its printer-uri
    std::string Resource; // the path that requests about it are posted to
    // The destination's options with the pupil's saved ones (lpoptions), which `lp` adds to jobs.
    std::vector<std::pair<std::string, std::string>> Options;
    // The paper those options choose, with the margins the printer cannot print in.
    Paper Media;
};

// The default destination, as libcups finds it for `lp`: LPDEST or PRINTER, the pupil's
// lpoptions, the system's, or the scheduler's own default (with the instance the name gives).
Destination FindDefaultDestination(const ServerConnection &connection);

// A job the print system has taken, and the subscription to its events (0 when none was given).
struct SubmittedJob
{
    int Id = 0;
    int Subscription = 0;
};

// Hands `pdf` over to `destination` as one Print-Job request for a job named `title`, with the
// options as `lp` adds them and a subscription to the job's events. The body goes once the
// scheduler asks for it ("100 Continue"), and its last byte only if the control still allows it.
SubmittedJob SubmitJob(ServerConnection &connection, const Destination &destination,
                       const std::string &title, const std::string &pdf);

// How long a job is followed at most after it was handed over.
inline constexpr std::chrono::minutes FollowLimit{ 5 };

// Follows `job` until it ends, FollowLimit passes, or the control asks to stop; gives the print
// system's reason when it stopped or aborted the job. Unanswered reads are tried again after a
// pause that grows each time. A printer that stops, paused or on an error, only keeps it waiting.
std::optional<std::string> FollowJob(ServerConnection &connection, const Destination &destination,
                                     const SubmittedJob &job);

} // namespace printing
