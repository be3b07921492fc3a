// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <QTimer>

namespace testsupport {

// Ticks every 10 ms while it lives and keeps the longest gap between two ticks: the longest time
// the event loop, and with it a window, was kept from running.
class EventLoopWatch
{
public:
    EventLoopWatch();

    int Ticks() const { return m_ticks; }
    qint64 LongestGapMs() const;

private:
    QElapsedTimer m_clock;
    QTimer m_timer;
    qint64 m_lastTick = 0;
    qint64 m_longestGap = 0;
    int m_ticks = 0;
};

} // namespace testsupport
