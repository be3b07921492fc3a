// SPDX-License-Identifier: MIT
#include "printing/ServerConnection.h"

#include "printing/CupsLibrary.h"
#include "printing/PrintControl.h"
#include "printing/PrintFailure.h"
#include "printing/PrintMessages.h"
#include "printing/Printer.h"

#include <string>

namespace printing {

namespace {

// Opens, reopens and closes the libcups connection of one print, and lets its waits be cut short.
// The constructor registers this callback with the object's own address; while libcups waits, it
// calls back here, and KeepWaiting decides from the stop request and the deadline. A 0 makes
// libcups abandon the wait.
int KeepWaitingCallback(http_t *, void *connection)
{
    return static_cast<ServerConnection *>(connection)->KeepWaiting() ? 1 : 0;
}

constexpr int ConnectMilliseconds =
        static_cast<int>(std::chrono::milliseconds(Printer::AnswerLimit).count());

} // namespace

ServerConnection::ServerConnection(const CupsLibrary &cups, PrintControl &control)
    : m_cups(cups), m_control(control)
{
    const Clock::time_point start = Clock::now();
    m_http = m_cups.httpConnect2(m_cups.cupsServer(), m_cups.ippPort(), nullptr, AF_UNSPEC,
                                 m_cups.cupsEncryption(), 1, ConnectMilliseconds,
                                 m_control.CancelFlag());
    if (!m_http) {
        // A null connection doesn't tell why, so the elapsed time does: a failure after 2 ms means
        // nobody listens, one after the whole limit means silence.
        if (Clock::now() - start >= Printer::AnswerLimit || m_control.StopRequested())
            throw PrintFailure(UnreachablePrinterMessage(Printer::AnswerLimit));
        // Nothing listens where the print system should be.
        throw PrintFailure(std::string(NoDefaultPrinterMessage));
    }
    // Dividing by 1000.0 gives 0.1 seconds; an integer division would give 0.
    m_cups.httpSetTimeout(m_http, PollMilliseconds / 1000.0, &KeepWaitingCallback, this);
    m_control.Answered();
}

ServerConnection::~ServerConnection()
{
    m_cups.httpClose(m_http);
}

bool ServerConnection::Reconnect()
{
    if (m_cups.httpReconnect2(m_http, ConnectMilliseconds, m_control.CancelFlag()) != 0)
        return false;
    m_control.Answered();
    return true;
}

void ServerConnection::LimitWaits(std::optional<std::chrono::milliseconds> limit)
{
    // Clearing first lets an empty `limit` lift an earlier deadline.
    m_deadline.reset();
    if (limit)
        m_deadline = Clock::now() + *limit;
}

bool ServerConnection::KeepWaiting()
{
    if (!m_control.StopRequested() && (!m_deadline || Clock::now() < *m_deadline))
        return true;
    // Stays set until ClearCutShort, even if later waits go on normally.
    m_cutShort = true;
    return false;
}

} // namespace printing
