// SPDX-License-Identifier: MIT
#include "printing/Mailbox.h"

namespace printing {

Mailbox::Mailbox(std::function<void(Delivery)> post) : m_post(std::move(post)) { }

void Mailbox::Post(Delivery delivery)
{
    // Held while posting, so that the object cannot close the mailbox and be destroyed in
    // between.
    const std::lock_guard lock(m_mutex);
    if (m_post)
        m_post(std::move(delivery));
}

void Mailbox::Close()
{
    const std::lock_guard lock(m_mutex);
    m_post = nullptr;
}

} // namespace printing
