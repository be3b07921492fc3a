// SPDX-License-Identifier: MIT
#include "printing/ServerConnection.h"

#include "printing/CupsLibrary.h"
#include "printing/PrintControl.h"
#include "printout/PrintFailure.h"

#include <string>

#include <strings.h>

namespace printing {

using printout::Failure;
using printout::PrintError;

namespace {

// The print server the settings name, as host[:port]; empty for this machine's own print system
// (its socket, or the scheduler on localhost, where libcups looks when nothing is named).
std::string NamedServer(const CupsLibrary &cups)
{
    const std::string host = cups.cupsServer();
    if (host.empty() || host.front() == '/' || strcasecmp(host.c_str(), "localhost") == 0)
        return {};
    const int port = cups.ippPort();
    return port == IPP_PORT ? host : host + ':' + std::to_string(port);
}

} // namespace

// libcups is given no cancel flag: it would read a plain int that another thread writes. A connect
// ends by itself within the response limit; the PrintQueue, which gives up at that limit too, never
// waits for it.
ServerConnection::ServerConnection(const CupsLibrary &cups, PrintControl &control)
    : m_cups(cups), m_control(control)
{
    const Clock::time_point start = Clock::now();
    const auto limit = std::chrono::milliseconds(m_control.ResponseLimit());
    m_http = m_cups.httpConnect2(m_cups.cupsServer(), m_cups.ippPort(), nullptr, AF_UNSPEC,
                                 m_cups.cupsEncryption(), 1, static_cast<int>(limit.count()),
                                 nullptr);
    if (!m_http) {
        m_cutShort = Clock::now() - start >= limit || m_control.StopRequested();
        throw Unreachable();
    }
    const auto keepWaiting = [](http_t *, void *connection) {
        return static_cast<ServerConnection *>(connection)->KeepWaiting() ? 1 : 0;
    };
    m_cups.httpSetTimeout(m_http, PollMilliseconds / 1000.0, keepWaiting, this);
    m_control.Responded();
}

ServerConnection::~ServerConnection()
{
    m_cups.httpClose(m_http);
}

std::string ServerConnection::ServerName() const
{
    const std::string server = NamedServer(m_cups);
    return server.empty() ? "localhost" : server;
}

PrintError ServerConnection::Unreachable() const
{
    if (m_cutShort)
        return PrintError(Failure::Unanswered, {}, {}, m_control.ResponseLimit());
    const std::string server = NamedServer(m_cups);
    return server.empty() ? PrintError(Failure::NoDefaultPrinter)
                          : PrintError(Failure::ServerUnreachable, server);
}

void ServerConnection::ThrowIfCutShort() const
{
    if (m_cutShort)
        throw Unreachable();
}

bool ServerConnection::Reconnect()
{
    const auto limit = std::chrono::milliseconds(m_control.ResponseLimit());
    if (m_cups.httpReconnect2(m_http, static_cast<int>(limit.count()), nullptr) != 0)
        return false;
    m_control.Responded();
    return true;
}

void ServerConnection::LimitWaits(std::chrono::milliseconds limit)
{
    m_deadline = Clock::now() + limit;
    m_cutShort = false;
}

bool ServerConnection::KeepWaiting()
{
    if (!m_control.StopRequested() && (!m_deadline || Clock::now() < *m_deadline))
        return true;
    m_cutShort = true;
    return false;
}

} // namespace printing
