// SPDX-License-Identifier: MIT
#pragma once

#include <cups/cups.h>

#include <chrono>
#include <optional>
#include <string>

namespace printout {
class PrintError;
}

namespace printing {

class CupsLibrary;
class PrintControl;

// The connection to the print system the client settings name, for the exchanges of one print on
// its worker thread: each wait of libcups's on it ends soon after a stop, or the exchange's limit.
class ServerConnection
{
public:
    // Connects, within the control's response limit. Throws printout::PrintError.
    ServerConnection(const CupsLibrary &cups, PrintControl &control);
    ~ServerConnection();
    ServerConnection(const ServerConnection &) = delete;
    ServerConnection &operator=(const ServerConnection &) = delete;

    const CupsLibrary &Cups() const { return m_cups; }
    PrintControl &Control() const { return m_control; }
    http_t *Http() const { return m_http; }

    // The print server, as the pupil may know it: host[:port], or "localhost" for this machine's
    // own print system.
    std::string ServerName() const;

    // Why an exchange had no response: the print system could not be reached.
    printout::PrintError Unreachable() const;
    // Throws Unreachable() if a wait was cut short in the last call.
    void ThrowIfCutShort() const;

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
    using Clock = std::chrono::steady_clock;

    const CupsLibrary &m_cups;
    PrintControl &m_control;
    http_t *m_http = nullptr;
    std::optional<Clock::time_point> m_deadline;
    bool m_cutShort = false;
};

} // namespace printing
