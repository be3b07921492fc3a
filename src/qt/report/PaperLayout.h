// SPDX-License-Identifier: MIT
#pragma once

#include <QPageLayout>

namespace printout {
struct Paper;
}

namespace report {

// The margins a report is printed with when the printer's own leave no room to print in: more
// than the edge that any printer leaves unprinted.
inline constexpr double DefaultMarginMillimetres = 10;
// The least printable width and height that a report is laid out for.
inline constexpr double LeastPrintableMillimetres = 25.4;

// The page of `paper` that a report is laid out on: the paper portrait, with the margins it
// cannot be printed in. A paper with no usable size (none, not a number, more than ten metres) is
// taken for A4. Margins that are negative or not numbers, or that leave less than
// LeastPrintableMillimetres across or down (margins adding up to more than the paper), give way
// to DefaultMarginMillimetres all round, or to none on a paper too small for those.
QPageLayout PageLayoutOf(const printout::Paper &paper);

} // namespace report
