// SPDX-License-Identifier: MIT
#include "support/TcpRelay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int PrintJobOperation = 0x0002;
// The relay's receive buffer: small, so that a large request fills it and the client's soon.
constexpr int ReceiveBufferBytes = 64 * 1024;
constexpr std::size_t ReadBytes = std::size_t{ 64 } * 1024;
// What wakes the relay's thread up.
constexpr char Stop = 's';
constexpr char Released = 'r';

sockaddr_in Loopback(unsigned short port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

bool WriteAll(int socket, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t written = ::send(socket, data.data(), data.size(), MSG_NOSIGNAL);
        if (written <= 0)
            return false;
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The value of the Content-Length field of an HTTP head, or 0.
std::size_t ContentLength(std::string head)
{
    std::transform(head.begin(), head.end(), head.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string field = "\r\ncontent-length:";
    const std::size_t at = head.find(field);
    return at == std::string::npos ? 0 : std::stoul(head.substr(at + field.size()));
}

} // namespace

// One client's connection and the relay's own to the scheduler. The client's requests are
// passed on one by one: each is kept back until its HTTP head and the start of its IPP message
// (version and operation) have come, so that a Print-Job request is held before the scheduler
// sees any of it.
struct TcpRelay::Link
{
    int Client = -1;
    int Server = -1;
    std::string Pending; // the start of a request not yet passed on
    std::size_t Passing = 0; // what remains to pass on of the current request
    bool Holding = false; // a Print-Job request has come
    std::size_t HeldPassed = 0; // how much of it went on (StallRequest)
    std::string HeldBack; // what was read of it beyond that, to go on once released
    std::size_t HeldLeft = 0; // how much of it is still to come (DropOnceWhole, SilentOnceWhole)
    std::deque<std::pair<Clock::time_point, std::string>> Late; // answers due then (DelayAnswers)

    ~Link()
    {
        ::close(Client);
        ::close(Server);
    }
};

TcpRelay::TcpRelay(unsigned short schedulerPort, AtPrintJob mode, std::size_t heldAfter,
                   std::chrono::milliseconds delay)
    : m_schedulerPort(schedulerPort), m_mode(mode), m_heldAfter(heldAfter), m_delay(delay)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int receiveBuffer = ReceiveBufferBytes;
    EXPECT_EQ(::setsockopt(m_listener, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer),
              0);
    sockaddr_in address = Loopback(0);
    EXPECT_EQ(::bind(m_listener, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    EXPECT_EQ(::listen(m_listener, 16), 0);
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length);
    m_port = ntohs(address.sin_port);
    EXPECT_EQ(::pipe2(m_wakeUp, O_CLOEXEC), 0);
    m_thread = std::thread([this] { Run(); });
}

TcpRelay::~TcpRelay()
{
    WakeUp(Stop);
    m_thread.join();
    ::close(m_listener);
    ::close(m_wakeUp[0]);
    ::close(m_wakeUp[1]);
}

void TcpRelay::Release()
{
    m_released = true;
    WakeUp(Released);
}

void TcpRelay::WakeUp(char why)
{
    EXPECT_EQ(::write(m_wakeUp[1], &why, 1), 1);
}

void TcpRelay::Run()
{
    std::vector<std::unique_ptr<Link>> links;
    std::array<char, ReadBytes> buffer{};

    // Passes a client's bytes on, request by request, until a Print-Job request comes.
    const auto fromClient = [this](Link &link, std::string data, const auto &self) -> bool {
        if (m_released && !link.Holding)
            return WriteAll(link.Server, std::exchange(link.Pending, {}) + data);
        if (link.Holding && !m_released) {
            if (m_mode == AtPrintJob::Swallow)
                return true;
            if (m_mode == AtPrintJob::DropOnceWhole || m_mode == AtPrintJob::SilentOnceWhole) {
                const std::size_t now = std::min(link.HeldLeft, data.size());
                link.HeldLeft -= now;
                return WriteAll(link.Server, std::string_view(data).substr(0, now))
                        && (link.HeldLeft > 0 || m_mode == AtPrintJob::SilentOnceWhole);
            }
            if (m_mode == AtPrintJob::StallRequest) {
                const std::size_t now = std::min(data.size(), m_heldAfter - link.HeldPassed);
                link.HeldBack += data.substr(now);
                data.resize(now);
                link.HeldPassed += now;
            }
            return WriteAll(link.Server, data);
        }
        if (link.Holding)
            return WriteAll(link.Server, data);
        if (link.Passing > 0) {
            const std::size_t now = std::min(link.Passing, data.size());
            link.Passing -= now;
            return WriteAll(link.Server, std::string_view(data).substr(0, now))
                    && (now == data.size() || self(link, data.substr(now), self));
        }
        link.Pending += data;
        const std::size_t headEnd = link.Pending.find("\r\n\r\n");
        if (headEnd == std::string::npos || link.Pending.size() < headEnd + 8)
            return true;
        const std::size_t ipp = headEnd + 4;
        const int operation = (static_cast<unsigned char>(link.Pending[ipp + 2]) << 8)
                | static_cast<unsigned char>(link.Pending[ipp + 3]);
        std::string request = std::move(link.Pending);
        link.Pending.clear();
        if (operation == PrintJobOperation) {
            link.Holding = true;
            m_holding = true;
            if (m_mode == AtPrintJob::Reset) {
                // Closed with a reset rather than an orderly end.
                const linger reset{ 1, 0 };
                ::setsockopt(link.Client, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
                return false;
            }
            if (m_mode == AtPrintJob::ExpectationFailed || m_mode == AtPrintJob::UpgradeRequired) {
                m_released = true;
                WriteAll(link.Client,
                         m_mode == AtPrintJob::ExpectationFailed
                                 ? "HTTP/1.1 417 Expectation Failed\r\nContent-Length: 0\r\n"
                                   "Connection: close\r\n\r\n"
                                 : "HTTP/1.1 426 Upgrade Required\r\nContent-Length: 0\r\n"
                                   "Upgrade: TLS/1.2,TLS/1.1,TLS/1.0\r\nConnection: close\r\n\r\n");
                return false;
            }
            link.HeldLeft = ipp + ContentLength(request.substr(0, ipp));
            return self(link, std::move(request), self);
        }
        link.Passing = ipp + ContentLength(request.substr(0, ipp));
        return self(link, std::move(request), self);
    };

    const auto isStalled = [this](const Link &link) {
        return link.Holding && !m_released && m_mode == AtPrintJob::StallRequest
                && link.HeldPassed >= m_heldAfter;
    };

    // Passes on the late answers that are due, and gives how long until the next one is, in
    // milliseconds; -1 when none is waiting.
    const auto passLateAnswers = [&links] {
        int wait = -1;
        for (const auto &link : links) {
            const Clock::time_point now = Clock::now();
            while (!link->Late.empty() && link->Late.front().first <= now) {
                WriteAll(link->Client, link->Late.front().second);
                link->Late.pop_front();
            }
            if (!link->Late.empty()) {
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                        link->Late.front().first - now);
                wait = wait < 0 ? static_cast<int>(left.count())
                                : std::min(wait, static_cast<int>(left.count()));
            }
        }
        return wait;
    };

    for (;;) {
        const int wait = passLateAnswers();
        std::vector<pollfd> watched{ { m_wakeUp[0], POLLIN, 0 }, { m_listener, POLLIN, 0 } };
        for (const auto &link : links) {
            // A stalled request is not read; a client that leaves is still seen.
            watched.push_back(
                    { link->Client, static_cast<short>(isStalled(*link) ? POLLRDHUP : POLLIN), 0 });
            watched.push_back({ link->Server, POLLIN, 0 });
        }
        if (::poll(watched.data(), watched.size(), wait) < 0)
            continue;
        if (watched[0].revents) {
            char why = 0;
            if (::read(m_wakeUp[0], &why, 1) != 1 || why == Stop)
                return;
            // Released: what was held back goes on first.
            for (const auto &link : links) {
                WriteAll(link->Server, link->HeldBack);
                link->HeldBack.clear();
            }
            continue;
        }
        if (watched[1].revents & POLLIN) {
            auto link = std::make_unique<Link>();
            link->Client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            link->Server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const sockaddr_in scheduler = Loopback(m_schedulerPort);
            if (link->Client >= 0
                && ::connect(link->Server, reinterpret_cast<const sockaddr *>(&scheduler),
                             sizeof scheduler)
                        == 0)
                links.push_back(std::move(link));
        }
        // Links are dropped at the end, so that the indexes into `watched` stay right.
        std::vector<Link *> closed;
        for (std::size_t i = 0; i < links.size() && 2 + 2 * i + 1 < watched.size(); ++i) {
            Link &link = *links[i];
            const pollfd &client = watched[2 + 2 * i];
            const pollfd &server = watched[2 + 2 * i + 1];
            bool open = true;
            if (client.revents && isStalled(link)) {
                open = false;
            } else if (client.revents) {
                const ssize_t read = ::recv(link.Client, buffer.data(), buffer.size(), 0);
                open = read > 0
                        && fromClient(link,
                                      std::string(buffer.data(), static_cast<std::size_t>(read)),
                                      fromClient);
            }
            if (open && server.revents) {
                const ssize_t read = ::recv(link.Server, buffer.data(), buffer.size(), 0);
                const bool held = link.Holding && !m_released;
                const bool withheld = held
                        && (m_mode == AtPrintJob::Swallow || m_mode == AtPrintJob::WithholdAnswers
                            || (m_mode == AtPrintJob::SilentOnceWhole && link.HeldLeft == 0));
                std::string answer(buffer.data(), read > 0 ? static_cast<std::size_t>(read) : 0);
                if (read > 0 && held && m_mode == AtPrintJob::DelayAnswers)
                    link.Late.emplace_back(Clock::now() + m_delay, std::move(answer));
                else
                    open = read > 0 && (withheld || WriteAll(link.Client, answer));
            }
            if (!open)
                closed.push_back(&link);
        }
        std::erase_if(links, [&closed](const std::unique_ptr<Link> &link) {
            return std::find(closed.begin(), closed.end(), link.get()) != closed.end();
        });
    }
}

} // namespace testsupport
