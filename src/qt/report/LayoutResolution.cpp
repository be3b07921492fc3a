// SPDX-License-Identifier: MIT
#include "report/LayoutResolution.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace report {

// Gives the primary screen's logical horizontal resolution as a whole number, or 96 when there is
// no screen.
int LayoutDotsPerInch()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return static_cast<int>(std::lround(screen->logicalDotsPerInchX()));
    return 96;
}

} // namespace report
