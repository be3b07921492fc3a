// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <thread>

namespace testsupport {

// A print server that misbehaves at the job's own request: a relay on a loopback port of its own
// in front of a scheduler's loopback port, which forwards every exchange both ways until a client
// sends a Print-Job request, then holds that request up as `mode` says, until Release. Clients
// reach it with CUPS_SERVER=127.0.0.1:Port(). Its work runs on a thread of its own, which it joins
// when it is destroyed; a connection that one side closes it closes on the other side too. Release
// has no effect on a request already reset or dropped.
class TcpRelay
{
public:
    enum class AtPrintJob {
        // Nothing more goes either way: the request is read and dropped, and no answer comes.
        Swallow,
        // The request goes on to the scheduler whole, but no answer of the scheduler's comes
        // back, not even the "100 Continue" that asks for the body.
        WithholdAnswers,
        // The scheduler's answers come back, but only the first `heldAfter` bytes of the request
        // go on; then the relay stops reading it, with little room in its own socket buffer.
        StallRequest,
        // The connection is reset at once: nothing of the request goes on.
        Reset,
        // The request goes on to the scheduler whole, with the scheduler's answers to it until
        // then; then the connection is closed before the scheduler's answer to the whole request.
        DropOnceWhole,
        // The request goes on to the scheduler whole, with the scheduler's answers to it until
        // then; then no answer comes back: the scheduler's answer to the whole request is
        // withheld.
        SilentOnceWhole,
        // Everything goes on both ways, but each of the scheduler's answers to the request comes
        // back `delay` late.
        DelayAnswers,
        // The relay answers the request's head itself, as a print server or a proxy may, and
        // closes the connection; from then on everything goes on both ways, as after Release. It
        // answers "417 Expectation Failed" (it takes no "Expect: 100-continue"), or "426 Upgrade
        // Required" (it wants the connection encrypted).
        ExpectationFailed,
        UpgradeRequired,
    };

    TcpRelay(unsigned short schedulerPort, AtPrintJob mode, std::size_t heldAfter = 0,
             std::chrono::milliseconds delay = {});
    ~TcpRelay();
    TcpRelay(const TcpRelay &) = delete;
    TcpRelay &operator=(const TcpRelay &) = delete;

    unsigned short Port() const { return m_port; }

    // True once a Print-Job request has come and is being held up.
    bool IsHolding() const { return m_holding.load(); }

    // From now on everything goes on both ways, what was held up too, and nothing more is read.
    void Release();

private:
    struct Link;
    void Run();
    void WakeUp(char why);

    unsigned short m_schedulerPort;
    AtPrintJob m_mode;
    std::size_t m_heldAfter;
    std::chrono::milliseconds m_delay;
    int m_listener = -1;
    int m_wakeUp[2] = { -1, -1 };
    unsigned short m_port = 0;
    std::atomic<bool> m_holding{ false };
    std::atomic<bool> m_released{ false };
    std::thread m_thread;
};

} // namespace testsupport
