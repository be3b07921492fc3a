// SPDX-License-Identifier: MIT
#include "support/PrintRecorder.h"

#include "printing/PrintQueue.h"

#include <QTest>

namespace testsupport {

// Turns a print queue's signals into lists and a count that a test can read. The connections name
// no receiver object and last as long as the queue, so the recorder must outlive the last signal
// the queue sends.
PrintRecorder::PrintRecorder(printing::PrintQueue &queue)
{
    const auto handedOver = [this](const QString &name, int jobId) {
        m_handOvers.push_back({ name, jobId });
    };
    QObject::connect(&queue, &printing::PrintQueue::HandedOver, handedOver);
    QObject::connect(&queue, &printing::PrintQueue::Failed,
                     [this](const QString &message) { m_failures.append(message); });
    QObject::connect(&queue, &printing::PrintQueue::Idle, [this] { ++m_idles; });
}

bool PrintRecorder::WaitForOutcomes(int count) const
{
    // Counts from the last Clear, not from this call: with one outcome already kept, a count of 2
    // waits for one more. Idle signals do not count.
    return QTest::qWaitFor([this, count] { return Outcomes() >= count; }, 60'000);
}

void PrintRecorder::Clear()
{
    m_handOvers.clear();
    m_failures.clear();
    m_idles = 0;
}

} // namespace testsupport
