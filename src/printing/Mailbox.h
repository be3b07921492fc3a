// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <mutex>

class QObject;

namespace printing {

// How worker threads reach an object on its own thread: what they post runs there, from its event
// loop, unless the mailbox was closed first. The object closes it before it is destroyed, so a
// worker that outlives it reaches nothing.
class Mailbox
{
public:
    explicit Mailbox(QObject *receiver);

    // May be called from any thread.
    void Post(std::function<void()> delivery);

    // Called on the receiver's thread; nothing posted runs afterwards.
    void Close();

private:
    std::mutex m_mutex;
    QObject *m_receiver;
};

} // namespace printing
