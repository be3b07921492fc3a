// SPDX-License-Identifier: MIT
#include "ReportParagraphs.h"
#include "quiz/QuizState.h"
#include "reportlines/ReportLines.h"
#include "win32/Application.h"
#include "win32/ResultReport.h"
#include "win32/Utf16.h"

#include <windows.h>

#include <richedit.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The result report in a real RichEdit control: its lines, their tab stops and character formats
// read back from the control, and every pupil's text kept plain.

namespace {

class ResultReportTest : public testing::Test
{
protected:
    ResultReportTest()
    {
        static const bool ready = [] {
            win32::InitializeApplication();
            return true;
        }();
        (void)ready;
        control = CreateWindowExW(0, MSFTEDIT_CLASS, L"RichEdit1",
                                  WS_POPUP | ES_MULTILINE | ES_READONLY | WS_VSCROLL, 0, 0, 577,
                                  305, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0,
                           0, L"Tahoma");
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }

    ~ResultReportTest() override
    {
        DestroyWindow(control);
        DeleteObject(font);
    }

    std::vector<std::wstring> Lines() const { return win32test::ReportParagraphs(control); }

    // Where each paragraph starts, in characters.
    std::vector<LONG> LineStarts() const
    {
        std::vector<LONG> starts;
        LONG start = 0;
        for (const std::wstring &line : Lines()) {
            starts.push_back(start);
            start += static_cast<LONG>(line.size()) + 1;
        }
        return starts;
    }

    void Select(LONG start, LONG end) const
    {
        CHARRANGE range{ start, end };
        SendMessageW(control, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    }

    // The format of the whole of one line, as far as it is the same throughout (dwMask says).
    CHARFORMAT2W FormatOf(std::size_t line) const
    {
        const LONG start = LineStarts().at(line);
        Select(start, start + static_cast<LONG>(Lines().at(line).size()));
        CHARFORMAT2W format{};
        format.cbSize = sizeof(format);
        SendMessageW(control, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        return format;
    }

    PARAFORMAT2 ParagraphOf(std::size_t line) const
    {
        const LONG start = LineStarts().at(line);
        Select(start, start);
        PARAFORMAT2 format{};
        format.cbSize = sizeof(format);
        SendMessageW(control, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
        return format;
    }

    static quiz::Assessment Answered(int number, const std::string &typed, bool correct)
    {
        quiz::Assessment assessment;
        assessment.QuestionNo = number;
        assessment.Question = "If iAge is greater than or equal to 57";
        assessment.Typed = typed;
        assessment.Correct = correct;
        return assessment;
    }

    HWND control = nullptr;
    HFONT font = nullptr;
    win32::ResultReport report{ nullptr };
};

TEST_F(ResultReportTest, AQuizGivesItsLinesInOrderWithTheirFormats)
{
    report = win32::ResultReport(control);
    report.StartReport("Ann Smith");
    report.AddResultLine(Answered(1, "iAge >= 57", true));
    report.AddResultLine(Answered(2, "  iAge   >=57 ", true));
    report.AddResultLine(Answered(3, "", false));
    report.AddFinalScore(2, 3);

    const std::vector<std::wstring> expected{
        L" ",
        L" ",
        L" ",
        L" ",
        L"\tIF STATEMENT QUIZ: Ann Smith",
        L" ",
        L"\tQUESTION\tYOUR ANSWER\tASSESSMENT",
        L"\t1. If iAge is greater than or equal to 57\tiAge >= 57\tCORRECT",
        L"\t2. If iAge is greater than or equal to 57\t  iAge   >=57 \tCORRECT",
        L"\t3. If iAge is greater than or equal to 57\t\tINCORRECT",
        L"",
        L"\tScore: 2 out of 3",
    };
    EXPECT_EQ(Lines(), expected);
    // What the control shows, the report keeps: the same lines for drawing it elsewhere.
    ASSERT_EQ(report.Lines().size(), expected.size());
    for (std::size_t line = 0; line < expected.size(); ++line)
        EXPECT_EQ(win32::ToUtf16(report.Lines()[line].Text), expected[line]) << line;

    // Every line has the three left tab stops, in twips: 50, 200 and 300 points.
    for (std::size_t line = 0; line < expected.size(); ++line) {
        SCOPED_TRACE(line);
        const PARAFORMAT2 paragraph = ParagraphOf(line);
        ASSERT_EQ(paragraph.cTabCount, 3);
        EXPECT_EQ(paragraph.rgxTabs[0], 1000);
        EXPECT_EQ(paragraph.rgxTabs[1], 4000);
        EXPECT_EQ(paragraph.rgxTabs[2], 6000);
    }
    // The four blank lines in the window's font; from the title on, bold at 14 points.
    for (std::size_t line = 0; line < expected.size(); ++line) {
        if (expected[line].empty())
            continue;
        SCOPED_TRACE(line);
        const CHARFORMAT2W format = FormatOf(line);
        ASSERT_TRUE(format.dwMask & CFM_BOLD);
        ASSERT_TRUE(format.dwMask & CFM_SIZE);
        EXPECT_EQ((format.dwEffects & CFE_BOLD) != 0, line >= 4);
        EXPECT_EQ(format.yHeight, line >= 4 ? 280 : 165);
    }
}

// A name or an answer is always plain text: RTF, markup, access keys and control characters stay
// as typed (the control characters as their visible symbols), in the line's own format.
TEST_F(ResultReportTest, NamesAndAnswersStayPlainText)
{
    const std::vector<std::string> texts{
        "{\\rtf1\\ansi{\\b bold}}",
        "{\\rtf1\\b bold}",
        "<b>x</b>",
        "&Close",
        "a\tb\nc\rd",
        "\\par x",
        "{\\field{\\*\\fldinst HYPERLINK \"x\"}}",
    };
    for (const std::string &text : texts) {
        SCOPED_TRACE(text);
        report = win32::ResultReport(control);
        report.StartReport(text);
        report.AddResultLine(Answered(1, text, false));
        const std::vector<std::wstring> lines = Lines();
        ASSERT_EQ(lines.size(), 8U);
        EXPECT_EQ(lines[4], win32::ToUtf16(reportlines::TitleLine(text)));
        EXPECT_EQ(lines[7],
                  win32::ToUtf16(reportlines::AnswerLine(
                          1, "If iAge is greater than or equal to 57", text, "INCORRECT")));
        for (const std::size_t line : { 4U, 7U }) {
            const CHARFORMAT2W format = FormatOf(line);
            EXPECT_TRUE(format.dwMask & CFM_BOLD) << "one format throughout line " << line;
            EXPECT_TRUE(format.dwMask & CFM_SIZE) << "one size throughout line " << line;
            EXPECT_EQ(format.dwEffects & (CFE_LINK | CFE_PROTECTED), 0U);
        }
    }
}

} // namespace
