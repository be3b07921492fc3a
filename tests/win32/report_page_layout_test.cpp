// SPDX-License-Identifier: MIT
#include "win32/ReportPageLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ostream>

namespace win32 {

// How a piece reads when a case fails.
void PrintTo(const PlacedText &piece, std::ostream *out)
{
    *out << "{" << piece.X << ", " << piece.Y << ", " << piece.Format << ", \"";
    for (const wchar_t character : piece.Text)
        *out << (character < 0x80 ? static_cast<char>(character) : '?');
    *out << "\"}";
}

} // namespace win32

namespace {

using win32::FormattedLine;
using win32::FormattedReport;
using win32::LaidOutPage;
using win32::PageArea;
using win32::PlacedText;

// Lengths that make the arithmetic plain: a point is a device unit, every character of the
// regular format is 4 units wide and its lines 10 high; the bold format's characters 10 wide and
// its lines 20 high.
class FixedMeasure : public win32::TextMeasure
{
public:
    int Width(std::wstring_view text, std::size_t format) override
    {
        // The width counts wchar_t units and not visible characters, so a surrogate pair is 8
        // units wide in the regular format. After 99 letters, which end at 396, the first half of
        // a pair would still end at 400. That is why the surrogate case fails if a line is cut by
        // width alone.
        return static_cast<int>(text.size()) * (format == Bold ? 10 : 4);
    }
    int LineHeight(std::size_t format) override { return format == Bold ? 20 : 10; }

    // These are indexes into the report's Formats, so their values must match the order in which
    // PlacesEachPiece lists its two formats.
    static constexpr std::size_t Regular = 0;
    static constexpr std::size_t Bold = 1;
};

constexpr std::size_t R = FixedMeasure::Regular;
constexpr std::size_t B = FixedMeasure::Bold;

std::wstring Repeated(wchar_t character, std::size_t count)
{
    return std::wstring(count, character);
}

// `count` lines of "x" in the regular format, one below the other from the top of the page.
LaidOutPage Column(int count)
{
    // Successive lines are 10 units apart, the regular line height of FixedMeasure. Column(10)
    // puts its last line at 90, ending at 100, just the height of Wide, so an eleventh line has to
    // start a new page.
    LaidOutPage page;
    for (int line = 0; line < count; ++line)
        page.push_back({ 0, line * 10, R, L"x" });
    return page;
}

struct LayoutCase
{
    const char *what;
    std::vector<FormattedLine> lines;
    PageArea area;
    std::vector<LaidOutPage> pages;
};

// GoogleTest finds this overload through the type's own namespace, and so names a failing row by
// its description instead of dumping its bytes.
void PrintTo(const LayoutCase &row, std::ostream *out)
{
    *out << row.what;
}

// Room for 100 regular characters across, and for ten regular or five bold lines down.
const PageArea Wide{ .Width = 400, .Height = 100, .UnitsPerPoint = 1 };

// The stops are at 50, 200 and 300, then at multiples of 60 such as 360 and 420, and a column must
// leave more than 4 units before the stop that follows it. From 50, 36 characters end at 50 + 36 *
// 4 = 194, which leaves 6, so the next column starts at 200. With 37 they end at 198, which leaves
// 2, so it moves on to 300. Ending at 296 leaves exactly 4 before 300, which is too little, so it
// goes to 360.
const std::vector<LayoutCase> Cases{
    { "a column after a tab starts at the first stop",
      { { R, L"\tab" } },
      Wide,
      { { { 50, 0, R, L"ab" } } } },
    { "the columns of an answer line at 50, 200 and 300 points",
      { { R, L"\t1. Q\tA\tCORRECT" } },
      Wide,
      { { { 50, 0, R, L"1. Q" }, { 200, 0, R, L"A" }, { 300, 0, R, L"CORRECT" } } } },
    { "text ending more than the gap before a stop leaves the next column at that stop",
      { { R, L"\t" + Repeated(L'q', 36) + L"\tA" } }, // ends at 194
      Wide,
      { { { 50, 0, R, Repeated(L'q', 36) }, { 200, 0, R, L"A" } } } },
    { "text ending within the gap of a stop sends the next column on to the following stop",
      { { R, L"\t" + Repeated(L'q', 37) + L"\tA" } }, // ends at 198
      Wide,
      { { { 50, 0, R, Repeated(L'q', 37) }, { 300, 0, R, L"A" } } } },
    { "text ending just the gap before a stop sends the next column on, as in the Qt program",
      { { R, L"\tQ\t" + Repeated(L'a', 24) + L"\tV" } }, // ends at 296
      Wide,
      { { { 50, 0, R, L"Q" }, { 200, 0, R, Repeated(L'a', 24) }, { 360, 0, R, L"V" } } } },
    { "an empty column leaves no gap", { { R, L"\t\tA" } }, Wide, { { { 200, 0, R, L"A" } } } },
    { "past the last stop, stops lie at every multiple of 60 points",
      { { R, L"\tQ\tA\t" + Repeated(L'v', 3) + L"\tX" } }, // v ends at 312, so 360
      Wide,
      { { { 50, 0, R, L"Q" }, { 200, 0, R, L"A" }, { 300, 0, R, L"vvv" }, { 360, 0, R, L"X" } } } },
    { "a long line wraps at a space, its next line from the left edge",
      { { R, L"\t" + Repeated(L'a', 80) + L" " + Repeated(L'b', 20) } }, // b would end at 454
      Wide,
      { { { 50, 0, R, Repeated(L'a', 80) + L" " }, { 0, 10, R, Repeated(L'b', 20) } } } },
    { "a tab after a wrapped column measures from where the column's text ends",
      { { R, L"\t" + Repeated(L'a', 80) + L" bbbbbbb\tA" } },
      Wide,
      { { { 50, 0, R, Repeated(L'a', 80) + L" " },
          { 0, 10, R, L"bbbbbbb" },
          { 50, 10, R, L"A" } } } },
    { "a word longer than the line is cut where the line ends",
      { { R, Repeated(L'w', 150) } },
      Wide,
      { { { 0, 0, R, Repeated(L'w', 100) }, { 0, 10, R, Repeated(L'w', 50) } } } },
    { "a surrogate pair is never cut",
      { { R, Repeated(L'w', 99) + L"\U0001F600x" } },
      Wide,
      { { { 0, 0, R, Repeated(L'w', 99) }, { 0, 10, R, L"\U0001F600x" } } } },
    { "a tab beyond the page's width starts a new line at the first stop",
      { { R, L"\tQ\tA\t" + Repeated(L'v', 25) + L"\tX" } }, // v ends at 400, next stop 420
      Wide,
      { { { 50, 0, R, L"Q" },
          { 200, 0, R, L"A" },
          { 300, 0, R, Repeated(L'v', 25) },
          { 50, 10, R, L"X" } } } },
    { "an empty line takes its height and places nothing",
      { { R, L" " }, { R, L"" }, { B, L"\tScore: 1 out of 1" } },
      Wide,
      { { { 0, 0, R, L" " }, { 50, 20, B, L"Score: 1 out of 1" } } } },
    { "lines go on a new page once the page is full, from its top",
      std::vector<FormattedLine>(11, { R, L"x" }),
      Wide,
      { Column(10), Column(1) } },
    { "a line that does not fit below the last goes whole onto the next page",
      { { B, L"a" }, { B, L"b" }, { B, L"c" } },
      { .Width = 400, .Height = 50, .UnitsPerPoint = 1 },
      { { { 0, 0, B, L"a" }, { 0, 20, B, L"b" } }, { { 0, 0, B, L"c" } } } },
    { "a line taller than the page has a page of its own",
      { { R, L"a" }, { B, L"b" }, { R, L"c" } },
      { .Width = 400, .Height = 15, .UnitsPerPoint = 1 },
      { { { 0, 0, R, L"a" } }, { { 0, 0, B, L"b" } }, { { 0, 0, R, L"c" } } } },
    { "tab stops and the gap are in points: at 300 units a point, 50 points are 208 units",
      { { R, L"\tQ" } },
      { .Width = 4000, .Height = 100, .UnitsPerPoint = 300.0 / 72 },
      { { { 208, 0, R, L"Q" } } } },
};

class ReportPageLayoutTest : public testing::TestWithParam<LayoutCase>
{
};

TEST_P(ReportPageLayoutTest, PlacesEachPiece)
{
    const LayoutCase &row = GetParam();
    FixedMeasure measure;
    // The first format is R and the second is B. Their order is what counts here: FixedMeasure
    // looks only at the index, so the 14 points have no effect on the widths and heights it gives.
    const FormattedReport report{ .Formats = { {}, { .Bold = true, .Points = 14 } },
                                  .Lines = row.lines };
    // The whole result is compared at once: the number of pages, the order of the pieces on each,
    // and every position, format and text. A piece too many or too few fails the row as surely as
    // a misplaced one.
    EXPECT_EQ(win32::LayOutPages(report, row.area, measure), row.pages) << row.what;
}

// Each row runs as a test of its own, numbered by its place in Cases, so a row inserted in the
// middle changes the numbers of those after it.
INSTANTIATE_TEST_SUITE_P(Cases, ReportPageLayoutTest, testing::ValuesIn(Cases));

// The report's own lines: the formats reportlines gives them, once each, in order.
TEST(ReportFormatsTest, FollowsTheReportsFormatChanges)
{
    // The opening lines and the closing ones are joined with no answer lines between them, which
    // is enough to cover the one change of format, at the title.
    auto lines = reportlines::StartLines("Ann");
    const auto closing = reportlines::FinalScoreLines(1, 1);
    lines.insert(lines.end(), closing.begin(), closing.end());
    const FormattedReport report = win32::FormatReport(lines);

    // Nine lines yield just two formats, because neighbouring lines that look the same share an
    // entry.
    const std::vector<win32::TextFormat> formats{ { .Bold = false, .Points = 8 },
                                                  { .Bold = true, .Points = 14 } };
    EXPECT_EQ(report.Formats, formats);
    std::vector<std::size_t> lineFormats;
    std::transform(report.Lines.begin(), report.Lines.end(), std::back_inserter(lineFormats),
                   [](const FormattedLine &line) { return line.Format; });
    // The four blank lines above the title use format 0. The title, the blank line below it, the
    // column headings and the two closing lines use format 1.
    EXPECT_EQ(lineFormats, (std::vector<std::size_t>{ 0, 0, 0, 0, 1, 1, 1, 1, 1 }));
    // The title is the fifth line, and it keeps its leading tab, which the page layout later turns
    // into a position.
    EXPECT_EQ(report.Lines[4].Text, L"\tIF STATEMENT QUIZ: Ann");
}

} // namespace
