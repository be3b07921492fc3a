// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

namespace report {

// Lengths in a text document (tab stops, page size) are layout pixels at the resolution Qt lays
// out a document with no paint device of its own: the screen's logical resolution, rounded.
int LayoutDotsPerInch();

inline qreal LayoutPixelsPerPoint()
{
    return LayoutDotsPerInch() / 72.0;
}

} // namespace report
