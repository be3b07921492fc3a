// SPDX-License-Identifier: MIT
#include "report/PaperLayout.h"

#include "printout/Paper.h"
#include "report/DocumentPrinting.h"
#include "report/ResultReport.h"

#include <QMarginsF>
#include <QPageSize>
#include <QSizeF>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <limits>

// The page a report is laid out on for a printer's paper: the paper and its margins when they
// leave room to print, default margins otherwise, and A4 for a paper with no usable size.

namespace {

using namespace Qt::StringLiterals;
using printout::Paper;
using report::DefaultMarginMillimetres;

// Runs a table of papers through report::PageLayoutOf and compares the page and margins that come
// back with those in the row, then draws a small report on the same paper. Each row becomes a test
// of its own, named after the row.
constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double D = DefaultMarginMillimetres;

struct PaperCase
{
    const char *name;
    Paper paper;
    QSizeF page; // millimetres
    QMarginsF margins; // left, top, right, bottom, in millimetres
};

// GoogleTest finds this by the type of its argument and uses it to name the row in its messages;
// without it the row would be printed as raw bytes.
void PrintTo(const PaperCase &row, std::ostream *out)
{
    *out << row.name;
}

const PaperCase PaperCases[] = {
    { "PrinterMargins",
      { 210, 297, 6.35, 12.7, 6.35, 12.7 },
      { 210, 297 },
      { 6.35, 12.7, 6.35, 12.7 } },
    { "NoMargins", { 148, 210, 0, 0, 0, 0 }, { 148, 210 }, {} },
    { "MarginsLargerThanThePaper",
      { 184.15, 266.7, 141.11, 160.87, 113.59, 211.67 },
      { 184.15, 266.7 },
      { D, D, D, D } },
    { "MarginsLeavingJustAnInch",
      { 100, 100, 37.3, 37.3, 37.3, 37.3 },
      { 100, 100 },
      { 37.3, 37.3, 37.3, 37.3 } },
    { "MarginsLeavingLessThanAnInch",
      { 100, 100, 37.4, 10, 37.4, 10 },
      { 100, 100 },
      { D, D, D, D } },
    { "NegativeMargin", { 210, 297, -1, 5, 5, 5 }, { 210, 297 }, { D, D, D, D } },
    { "MarginNotANumber", { 210, 297, 5, NotANumber, 5, 5 }, { 210, 297 }, { D, D, D, D } },
    { "InfiniteMargin", { 210, 297, 5, 5, Infinity, 5 }, { 210, 297 }, { D, D, D, D } },
    { "NoPaper", {}, { 210, 297 }, { D, D, D, D } },
    { "WidthNotANumber", { NotANumber, 297, 5, 5, 5, 5 }, { 210, 297 }, { D, D, D, D } },
    { "InfiniteLength", { 210, Infinity, 5, 5, 5, 5 }, { 210, 297 }, { D, D, D, D } },
    { "LongerThanAnyPaper", { 210, 1e300, 5, 5, 5, 5 }, { 210, 297 }, { D, D, D, D } },
    { "TooSmallForDefaultMargins", { 40, 40, 30, 30, 30, 30 }, { 40, 40 }, {} },
};

class PageLayoutOf : public ::testing::TestWithParam<PaperCase>
{
};

TEST_P(PageLayoutOf, LeavesRoomToPrintAndDrawsTheReport)
{
    const PaperCase &row = GetParam();
    // Inside this test the bare name means the fixture class, so the function needs its namespace.
    const QPageLayout layout = report::PageLayoutOf(row.paper);
    EXPECT_TRUE(layout.isValid());
    // In portrait the page's width and height are the paper's own, so they can be compared with
    // the row directly.
    EXPECT_EQ(layout.orientation(), QPageLayout::Portrait);
    const QSizeF page = layout.pageSize().size(QPageSize::Millimeter);
    EXPECT_NEAR(page.width(), row.page.width(), 0.5);
    EXPECT_NEAR(page.height(), row.page.height(), 0.5);
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    EXPECT_NEAR(margins.left(), row.margins.left(), 0.01);
    EXPECT_NEAR(margins.top(), row.margins.top(), 0.01);
    EXPECT_NEAR(margins.right(), row.margins.right(), 0.01);
    EXPECT_NEAR(margins.bottom(), row.margins.bottom(), 0.01);

    // A report drawn on that paper comes out as a PDF.
    QTextDocument document;
    report::ResultReport result(&document);
    result.StartReport("Ann Smith");
    result.AddResultLine(1, "If x = 1", "x=1", "CORRECT");
    result.AddFinalScore(1, 1);
    // A PDF file begins with these characters, so this shows that drawing succeeded, not how the
    // page looks.
    EXPECT_TRUE(report::PdfOf(document, row.paper, u"IF Statement Quiz"_s).startsWith("%PDF"));
}

INSTANTIATE_TEST_SUITE_P(Papers, PageLayoutOf, ::testing::ValuesIn(PaperCases),
                         [](const ::testing::TestParamInfo<PaperCase> &row) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs each to be unique, which new rows must respect.
                             return std::string(row.param.name);
                         });

} // namespace
