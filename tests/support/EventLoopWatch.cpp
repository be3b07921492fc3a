// SPDX-License-Identifier: MIT
#include "support/EventLoopWatch.h"

#include <algorithm>

namespace testsupport {

// Folds the time between timer ticks into a running maximum, with the first gap counted from
// construction.
EventLoopWatch::EventLoopWatch()
{
    m_clock.start();
    m_timer.callOnTimeout([this] {
        const qint64 now = m_clock.elapsed();
        m_longestGap = std::max(m_longestGap, now - m_lastTick);
        m_lastTick = now;
        ++m_ticks;
    });
    m_timer.start(10);
}

qint64 EventLoopWatch::LongestGapMs() const
{
    // Includes the gap still open: with the last tick at 20 ms, a call at 500 ms gives at least
    // 480.
    return std::max(m_longestGap, m_clock.elapsed() - m_lastTick);
}

} // namespace testsupport
