// SPDX-License-Identifier: MIT
#include "report/PaperLayout.h"

#include "printout/Paper.h"

#include <QMarginsF>
#include <QPageSize>
#include <QSizeF>

#include <cmath>

namespace report {

namespace {

// Builds a page layout in two steps: the size is settled first, because the margins are then
// judged against it. Margins that fail the test give way to the default ones, and those to none,
// so a layout comes back whatever the numbers in the paper are.
constexpr double LongestPaperMillimetres = 10'000;

bool IsPaperLength(double millimetres)
{
    return std::isfinite(millimetres) && millimetres > 0 && millimetres <= LongestPaperMillimetres;
}

bool IsMargin(double millimetres)
{
    return std::isfinite(millimetres) && millimetres >= 0;
}

// Whether `margins` leave room enough to print on `size`.
bool LeaveRoom(const QMarginsF &margins, const QSizeF &size)
{
    return IsMargin(margins.left()) && IsMargin(margins.top()) && IsMargin(margins.right())
            && IsMargin(margins.bottom())
            && size.width() - margins.left() - margins.right() >= LeastPrintableMillimetres
            && size.height() - margins.top() - margins.bottom() >= LeastPrintableMillimetres;
}

} // namespace

QPageLayout PageLayoutOf(const printout::Paper &paper)
{
    const bool sized = IsPaperLength(paper.Width) && IsPaperLength(paper.Length);
    const QSizeF size = sized ? QSizeF(paper.Width, paper.Length)
                              : QPageSize::size(QPageSize::A4, QPageSize::Millimeter);
    QMarginsF margins(paper.Left, paper.Top, paper.Right, paper.Bottom);
    // Margins given with an unusable size are dropped along with it, even if they would fit on A4.
    if (!sized || !LeaveRoom(margins, size)) {
        const QMarginsF byDefault(DefaultMarginMillimetres, DefaultMarginMillimetres,
                                  DefaultMarginMillimetres, DefaultMarginMillimetres);
        // Paper 40 mm wide would keep 40 - 10 - 10 = 20 mm, less than 25.4, so it gets no margins;
        // 50 mm keeps 30 and passes, if the length does too.
        margins = LeaveRoom(byDefault, size) ? byDefault : QMarginsF();
    }
    return QPageLayout(QPageSize(size, QPageSize::Millimeter), QPageLayout::Portrait, margins,
                       QPageLayout::Millimeter);
}

} // namespace report
