// SPDX-License-Identifier: MIT
#include "printing/Mailbox.h"

#include <QMetaObject>
#include <QObject>

namespace printing {

Mailbox::Mailbox(QObject *receiver) : m_receiver(receiver) { }

void Mailbox::Post(std::function<void()> delivery)
{
    // Held while posting, so that the receiver cannot close the mailbox and be destroyed in
    // between. A delivery posted and not yet run when it is destroyed is dropped by Qt.
    const std::lock_guard lock(m_mutex);
    if (m_receiver)
        QMetaObject::invokeMethod(m_receiver, std::move(delivery), Qt::QueuedConnection);
}

void Mailbox::Close()
{
    const std::lock_guard lock(m_mutex);
    m_receiver = nullptr;
}

} // namespace printing
