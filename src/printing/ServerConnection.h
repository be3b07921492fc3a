// SPDX-License-Identifier: MIT
#pragma once

#include <cups/cups.h>

#include <chrono>
#include <optional>
#include <string>

namespace printing {

struct CupsLibrary;
class PrintControl;
class PrintError;

// A connection to the print system the client settings name (the CUPS scheduler), for the
// exchanges of one print on its worker thread. Every wait of libcups's on it ends within a moment
// of the control's stop request, and of the exchange limit when one is set.
class ServerConnection
{
public:
    using Clock = std::chrono::steady_clock;

    // Connects, within the control's answer limit. Throws PrintError (Unreachable).
    ServerConnection(const CupsLibrary &cups, PrintControl &control);
    ~ServerConnection();
    ServerConnection(const ServerConnection &) = delete;
    ServerConnection &operator=(const ServerConnection &) = delete;

    const CupsLibrary &Cups() const { return m_cups; }
    PrintControl &Control() const { return m_control; }
    http_t *Http() const { return m_http; }

    // Why nothing came of an exchange with no answer: the print system could not be reached.
    PrintError Unreachable() const;

    // Connects afresh to the same address (no new host-name lookup); false when it cannot.
    bool Reconnect();

    // Waits from now on end once `limit` has passed too (none: only on a stop request).
    void LimitWaits(std::optional<std::chrono::milliseconds> limit);

    // Whether a wait that was cut short (by a stop request or the limit) ended the last call.
    bool WasCutShort() const { return m_cutShort; }
    void ClearCutShort() { m_cutShort = false; }

    // True when libcups may go on waiting: no stop request, and the limit not passed. Records
    // a 'no' in WasCutShort.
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

} // namespace printing
