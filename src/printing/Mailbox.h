// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <mutex>

namespace printing {

// How worker threads reach an object on its own thread: what they post goes to the object's
// `post` function, which queues it to run there, until the object closes the mailbox (before it
// is destroyed), so that a worker that outlives it reaches nothing.
class Mailbox
{
public:
    using Delivery = std::function<void()>;

    explicit Mailbox(std::function<void(Delivery)> post);

    // May be called from any thread.
    void Post(Delivery delivery);

    // Called on the object's thread; nothing is posted afterwards.
    void Close();

private:
    std::mutex m_mutex;
    std::function<void(Delivery)> m_post;
};

} // namespace printing
