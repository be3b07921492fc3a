// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace printing {
class PrintQueue;
}

namespace testsupport {

// Keeps what a printing::PrintQueue tells, in order.
class PrintRecorder
{
public:
    struct HandOver
    {
        QString Printer;
        int JobId = 0;
    };

    explicit PrintRecorder(printing::PrintQueue &queue);

    const std::vector<HandOver> &HandOvers() const { return m_handOvers; }
    const QStringList &Failures() const { return m_failures; }
    int Idles() const { return m_idles; }
    // Hand-overs and failures together.
    int Outcomes() const
    {
        return static_cast<int>(m_handOvers.size()) + static_cast<int>(m_failures.size());
    }

    // Runs the event loop until there have been `count` outcomes, for a minute at most; false
    // when they did not come.
    bool WaitForOutcomes(int count) const;

    void Clear();

private:
    std::vector<HandOver> m_handOvers;
    QStringList m_failures;
    int m_idles = 0;
};

} // namespace testsupport
