// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <thread>
#include <vector>

#include <sys/types.h>

// Print servers that misbehave as a pupil's may, for every test that needs one: the printers'
// and the window's tests use them directly, the end-to-end scenarios through the program
// print-server-fault. All of them are on this machine: a Unix socket, or the loopback address.
// Each throws std::runtime_error when it cannot be set up.
namespace testsupport {

// The test printer's scheduler (TestPrinter.h) held up (SIGSTOP) until Release or the end of the
// scope: every exchange with it waits meanwhile.
class HeldUpScheduler
{
public:
    HeldUpScheduler();
    ~HeldUpScheduler() { Release(); }
    HeldUpScheduler(const HeldUpScheduler &) = delete;
    HeldUpScheduler &operator=(const HeldUpScheduler &) = delete;

    void Release();

private:
    pid_t m_pid = 0;
};

// A print server that takes connections, reads what comes, and never answers: a Unix socket.
class SilentServer
{
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer &) = delete;
    SilentServer &operator=(const SilentServer &) = delete;

    QString Path() const { return m_dir.filePath(QStringLiteral("silent.sock")); }

    // The connections it has taken, and those of them that the client has not closed.
    int Connections() const { return m_connections.load(); }
    int OpenConnections() const { return m_open.load(); }

private:
    void Serve();

    QTemporaryDir m_dir;
    int m_socket = -1;
    int m_wakeUp[2] = { -1, -1 };
    std::atomic<int> m_connections{ 0 };
    std::atomic<int> m_open{ 0 };
    std::thread m_thread;
};

// A print server on a loopback port of its own (CUPS_SERVER=Server()) that does one of these.
class TcpServer
{
public:
    enum class Kind {
        // Nothing listens there: every connection is refused at once.
        Refusing,
        // Takes each connection and closes it before reading anything.
        Closing,
        // The host has gone: its queue of connections waiting to be accepted is full, so that a
        // connection attempt waits for an answer that never comes.
        Gone,
        // Takes the first connection and drops it once something came on it, then is gone.
        DroppingTheFirstConnection,
    };

    explicit TcpServer(Kind kind);
    ~TcpServer();
    TcpServer(const TcpServer &) = delete;
    TcpServer &operator=(const TcpServer &) = delete;

    unsigned short Port() const { return m_port; }
    QByteArray Server() const { return "127.0.0.1:" + QByteArray::number(m_port); }
    // DroppingTheFirstConnection: true once it has dropped it.
    bool HasDropped() const { return m_dropped.load(); }

private:
    bool FillAcceptQueue();

    int m_listener = -1;
    unsigned short m_port = 0;
    std::vector<int> m_waiting;
    std::atomic<bool> m_dropped{ false };
    std::thread m_thread;
};

} // namespace testsupport
