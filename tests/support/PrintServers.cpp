// SPDX-License-Identifier: MIT
#include "support/PrintServers.h"

#include "support/TestPrinter.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace testsupport {

namespace {

// Sets up faulty print servers out of plain sockets and signals, each owned by an object that
// undoes it at its end. HeldUpScheduler stops a process and lets it continue; SilentServer and
// some kinds of TcpServer run a thread, which their destructors wake and join before closing the
// descriptors it uses. TcpServer gets its behaviour from how far it takes a connection: bound
// only, accepted and closed, or left in a full queue. Set-up errors are thrown with the text of
// errno, so Fail has to come straight after the call that failed.
[[noreturn]] void Fail(const std::string &what)
{
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

// Port and address are stored in network byte order. Port 0 makes bind choose a free port.
sockaddr_in Loopback(unsigned short port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

} // namespace

HeldUpScheduler::HeldUpScheduler() : m_pid(static_cast<pid_t>(SchedulerPid()))
{
    // A pid of 0 or less would stop this process's own group, or every process.
    if (m_pid <= 0) {
        m_pid = 0;
        throw std::runtime_error("no scheduler to hold up");
    }
    // SIGSTOP cannot be caught or ignored, so the scheduler has no say in it.
    if (::kill(m_pid, SIGSTOP) != 0) {
        m_pid = 0;
        Fail("holding up the scheduler");
    }
}

void HeldUpScheduler::Release()
{
    if (m_pid != 0)
        ::kill(m_pid, SIGCONT);
    // Makes a second call do nothing, such as the destructor's after an explicit Release: by then
    // the pid could belong to another process.
    m_pid = 0;
}

SilentServer::SilentServer() : m_socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = Path().toLocal8Bit();
    // The >= keeps one byte for the terminating zero, which the zeroed address supplies: with the
    // 108 bytes of Linux, a path may have 107.
    if (static_cast<std::size_t>(path.size()) >= sizeof address.sun_path)
        throw std::runtime_error("the silent server's path is too long: " + path.toStdString());
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    if (::bind(m_socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
        || ::listen(m_socket, 16) != 0 || ::pipe2(m_wakeUp, O_CLOEXEC) != 0)
        Fail("the silent server at " + path.toStdString());
    // Started last, since Serve uses the socket and the pipe at once. The socket already listens,
    // so a client can connect as soon as the constructor returns.
    m_thread = std::thread([this] { Serve(); });
}

SilentServer::~SilentServer()
{
    ::close(m_wakeUp[1]);
    // Closing the write end has made the read end report a hang-up, which ends Serve's wait. The
    // other descriptors stay open until the join because Serve still polls them.
    m_thread.join();
    ::close(m_wakeUp[0]);
    ::close(m_socket);
}

// Takes each connection, and reads and drops what comes on it until the client closes it, or
// this object's end closes the write end of m_wakeUp.
void SilentServer::Serve()
{
    std::vector<int> connections;
    for (;;) {
        // Rebuilt on each round: entry 0 is the wake-up pipe, entry 1 the listening socket, and
        // the connections follow from entry 2.
        std::vector<pollfd> watched{ { m_wakeUp[0], POLLIN, 0 }, { m_socket, POLLIN, 0 } };
        const auto watch = [](int connection) { return pollfd{ connection, POLLIN, 0 }; };
        std::transform(connections.begin(), connections.end(), std::back_inserter(watched), watch);
        if (::poll(watched.data(), watched.size(), -1) < 0)
            continue;
        if (watched[0].revents)
            break;
        // Runs over the copy in `watched`, so erasing from `connections` does not disturb the
        // loop. recv is called only where poll reported something, so an idle client does not hold
        // up the others.
        for (std::size_t i = 2; i < watched.size(); ++i) {
            std::array<char, 4096> buffer{};
            if (watched[i].revents && ::recv(watched[i].fd, buffer.data(), buffer.size(), 0) <= 0) {
                ::close(watched[i].fd);
                std::erase(connections, watched[i].fd);
                // Falls only when this thread reads the end of the connection, which can be a
                // little after the client closed it.
                --m_open;
            }
        }
        // New connections are taken after the loop above and are first watched in the next round.
        if (watched[1].revents & POLLIN) {
            const int connection = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection >= 0) {
                connections.push_back(connection);
                ++m_connections;
                ++m_open;
            }
        }
    }
    for (const int connection : connections)
        ::close(connection);
}

TcpServer::TcpServer(Kind kind) : m_listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
{
    sockaddr_in address = Loopback(0);
    if (::bind(m_listener, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        Fail("binding a loopback port");
    // Asks which port the kernel chose, for Port() and for the connections of FillAcceptQueue.
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length);
    m_port = ntohs(address.sin_port);
    // Bound and not listening: the port stays this object's, and refuses every connection.
    if (kind == Kind::Refusing)
        return;
    // With no room for a connection waiting to be accepted (a backlog of 0 leaves room for one).
    const int backlog = kind == Kind::Closing ? 16 : 0;
    if (::listen(m_listener, backlog) != 0)
        Fail("listening on a loopback port");
    switch (kind) {
    case Kind::Refusing:
        break;
    case Kind::Gone:
        // Filled before the constructor returns, so a client's first attempt already goes
        // unanswered. No thread is needed.
        if (!FillAcceptQueue())
            Fail("filling the queue of connections to accept");
        break;
    case Kind::Closing:
        // Accepts until accept4 fails, which the destructor's shutdown brings about.
        m_thread = std::thread([this] {
            for (int connection;
                 (connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;)
                ::close(connection);
        });
        break;
    case Kind::DroppingTheFirstConnection:
        m_thread = std::thread([this] {
            // Taking the first connection frees its place in the queue, which FillAcceptQueue then
            // fills for good.
            const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                return;
            std::array<char, 4096> buffer{};
            ::recv(connection, buffer.data(), buffer.size(), 0);
            ::close(connection);
            // Set only after the queue has been filled, so a test that sees HasDropped() true
            // finds the server already gone.
            m_dropped = FillAcceptQueue();
        });
        break;
    }
}

TcpServer::~TcpServer()
{
    // Wakes a thread waiting to accept.
    ::shutdown(m_listener, SHUT_RDWR);
    // The join comes before the loop below because the thread may still be adding to m_waiting.
    // Refusing and Gone have no thread to join.
    if (m_thread.joinable())
        m_thread.join();
    for (const int waiting : m_waiting)
        ::close(waiting);
    ::close(m_listener);
}

// Connections that are never accepted fill the queue, so that the kernel leaves each further
// connection request unanswered.
bool TcpServer::FillAcceptQueue()
{
    const sockaddr_in address = Loopback(m_port);
    // With a backlog of 0 one connection fits in the queue; the other two are spare attempts that
    // find it full.
    for (int i = 0; i < 3; ++i) {
        // Non-blocking, because connect would otherwise wait on a full queue. An attempt under way
        // gives EINPROGRESS, which counts as success here.
        const int waiting = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        m_waiting.push_back(waiting);
        if (::connect(waiting, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
            && errno != EINPROGRESS)
            return false;
    }
    // Says that the attempts were started, not that each one was completed.
    return true;
}

} // namespace testsupport
