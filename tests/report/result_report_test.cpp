// SPDX-License-Identifier: MIT
#include "report/ResultReport.h"

#include "AnswersNearStops.h"
#include "report/ColumnGap.h"
#include "report/DocumentPrinting.h"
#include "printout/Paper.h"
#include "printout/PrintFailure.h"
#include "support/QStringPrintTo.h"
#include "quiz/QuizState.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Qt::StringLiterals;
using printout::PrintError;
using report::ColumnGapPoints;
using report::PdfOf;
using report::ResultReport;

// Tab stops are lengths in layout pixels. The offscreen platform lays out at 96 dpi, where a
// point is 4/3 of a pixel: 50, 200 and 300 points are 66.7, 266.7 and 400 pixels.
constexpr qreal LayoutDpi = 96;
constexpr qreal PixelsPerPoint = LayoutDpi / 72;

QStringList Lines(const QTextDocument &document)
{
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines.append(block.text());
    return lines;
}

// A report in the window's rich-text control, whose font is the window's: a sans-serif of 11
// pixels (8 points on a 96 dpi screen).
class ReportInControl : public ::testing::Test
{
protected:
    ReportInControl()
    {
        QFont font(u"MS Sans Serif"_s);
        font.setStyleHint(QFont::SansSerif);
        font.setPixelSize(11);
        control.setFont(font);
    }

    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInchX(), LayoutDpi);
    }

    QTextDocument &Document() { return *control.document(); }

    QTextEdit control;
    ResultReport report{ control.document() };
};

TEST_F(ReportInControl, QuizOfThreeQuestionsGivesItsLinesInOrder)
{
    report.StartReport("Ann Smith");
    report.AddResultLine(1, "If iAge is greater than or equal to 57", "iAge >= 57", "CORRECT");
    report.AddResultLine(2, "If iNum is equal to 0", "  iNum   =0 ", "CORRECT");
    report.AddResultLine(3, "If rArea is not equal to 12", "", "INCORRECT");
    report.AddFinalScore(2, 3);

    const QStringList expected{
        u" "_s,
        u" "_s,
        u" "_s,
        u" "_s,
        u"\tIF STATEMENT QUIZ: Ann Smith"_s,
        u" "_s,
        u"\tQUESTION\tYOUR ANSWER\tASSESSMENT"_s,
        u"\t1. If iAge is greater than or equal to 57\tiAge >= 57\tCORRECT"_s,
        u"\t2. If iNum is equal to 0\t  iNum   =0 \tCORRECT"_s,
        u"\t3. If rArea is not equal to 12\t\tINCORRECT"_s,
        u""_s,
        u"\tScore: 2 out of 3"_s,
    };
    EXPECT_EQ(Lines(Document()), expected);
}

TEST_F(ReportInControl, EveryAnswerGetsOneLineBetweenHeadingAndScore)
{
    for (const int count : { 1, 10, quiz::MaxQuestions }) {
        SCOPED_TRACE(count);
        std::mt19937 random(static_cast<unsigned>(count));
        quiz::QuizState state;
        state.Open(count, random);
        report.StartReport("Bob");
        while (!state.IsFinished()) {
            const quiz::Assessment assessment = state.AssessAnswer(state.CurrentQuestion());
            report.AddResultLine(assessment.QuestionNo, assessment.Question, assessment.Typed,
                                 assessment.VerdictText());
        }
        report.AddFinalScore(state.Score(), state.QuestionCount());

        const QStringList lines = Lines(Document());
        ASSERT_EQ(lines.size(), 7 + count + 2);
        const QString question = QString::fromStdString(state.Questions()[0]);
        EXPECT_EQ(lines[7], u"\t1. "_s + question + u"\t"_s + question + u"\tINCORRECT"_s);
        EXPECT_EQ(lines.last(), u"\tScore: 0 out of %1"_s.arg(count));
    }
}

TEST_F(ReportInControl, StartingAgainClearsTheFormerReport)
{
    report.StartReport("First");
    report.AddResultLine(1, "Q", "A", "CORRECT");
    report.AddFinalScore(1, 1);
    report.StartReport("Second");
    EXPECT_EQ(Document().blockCount(), 7);
    EXPECT_EQ(Document().begin().text(), u" "_s);
    EXPECT_EQ(Document().findBlockByNumber(4).text(), u"\tIF STATEMENT QUIZ: Second"_s);
}

// Names and answers are text as typed: no markup is read, no character is lost, and a control
// character shows as its symbol, so that it can neither add a column nor split the line.
TEST_F(ReportInControl, NamesAndAnswersAreShownAsTyped)
{
    struct Case
    {
        std::string typed;
        QString shown;
    };
    const std::vector<Case> cases{
        { "", u""_s },
        { "  iAge  >  5 ", u"  iAge  >  5 "_s },
        { "<b>Ann</b> & Co", u"<b>Ann</b> & Co"_s },
        { "<i>x</i> < 5", u"<i>x</i> < 5"_s },
        { "&lt;x&gt; &amp;", u"&lt;x&gt; &amp;"_s },
        { "a\tb", u"a\u2409b"_s },
        { "a\nb\r\nc", u"a\u240Ab\u240D\u240Ac"_s },
        { "\x01\x1F\x7F", u"\u2401\u241F\u2421"_s },
        { "a\u2028b\u2029c", u"a\u2424b\u2424c"_s },
        { "caf\u00E9 \u00A0x", u"caf\u00E9 \u00A0x"_s },
    };
    for (const auto &[typed, shown] : cases) {
        SCOPED_TRACE(shown.toStdString());
        report.StartReport(typed);
        report.AddResultLine(1, "If x is smaller than 5", typed, "INCORRECT");
        report.AddFinalScore(0, 1);

        const QStringList lines = Lines(Document());
        ASSERT_EQ(lines.size(), 7 + 1 + 2);
        EXPECT_EQ(lines[4], u"\tIF STATEMENT QUIZ: "_s + shown);
        EXPECT_EQ(lines[7], u"\t1. If x is smaller than 5\t"_s + shown + u"\tINCORRECT"_s);
    }
}

TEST_F(ReportInControl, EveryLineHasTabStopsAt50And200And300Points)
{
    report.StartReport("Ann");
    report.AddResultLine(1, "If x is smaller than 5", "x < 5", "CORRECT");
    report.AddFinalScore(1, 1);

    for (QTextBlock block = Document().begin(); block.isValid(); block = block.next()) {
        SCOPED_TRACE(block.blockNumber() + 1);
        const QList<QTextOption::Tab> tabs = block.blockFormat().tabPositions();
        ASSERT_EQ(tabs.size(), 3);
        const qreal points[] = { 50, 200, 300 };
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(tabs[i].position / PixelsPerPoint, points[i], 0.01);
            EXPECT_EQ(tabs[i].type, QTextOption::LeftTab);
        }
    }
}

// Where the columns start once the control has laid the lines out, in points from the left
// edge of the text.
TEST_F(ReportInControl, ColumnsStartAtTheTabStops)
{
    report.StartReport("Ann");
    report.AddResultLine(2, "If y < 2", "y<>2", "INCORRECT");

    control.resize(800, 400);
    control.show();
    const QTextBlock line = Document().lastBlock();
    Document().documentLayout()->documentSize(); // lays the document out
    ASSERT_EQ(line.layout()->lineCount(), 1);
    const std::vector<std::pair<QString, qreal>> columns{ { u"2."_s, 50 },
                                                          { u"y<>2"_s, 200 },
                                                          { u"INCORRECT"_s, 300 } };
    for (const auto &[word, points] : columns) {
        SCOPED_TRACE(word.toStdString());
        const int position = static_cast<int>(line.text().indexOf(word));
        EXPECT_NEAR(line.layout()->lineAt(0).cursorToX(position) / PixelsPerPoint, points, 0.5);
    }
}

// Where the characters of `word`, in the line's last occurrence of it, stand on the laid-out line,
// in points from the left edge of the text, in the order of the text.
std::vector<qreal> CharacterPositions(const QTextBlock &line, const QString &word)
{
    const qsizetype start = line.text().lastIndexOf(word);
    std::vector<qreal> positions;
    for (qsizetype i = start; i < start + word.size(); ++i)
        positions.push_back(line.layout()->lineAt(0).cursorToX(static_cast<int>(i))
                            / PixelsPerPoint);
    return positions;
}

// Typed text cannot change the direction or the order of what follows it on its line: what it
// leaves open of embeddings, overrides and isolates ends with it. Hebrew and Arabic answers still
// read right to left in their column.
TEST_F(ReportInControl, TypedDirectionsStayInTheirColumn)
{
    const std::vector<std::pair<std::string, bool>> answers{
        { "\u202Eabc", false },
        { "\u2067abc", false },
        { "\u202B\u2066x\u202A\u202Dy", false },
        { "\u202Ea\u2068b\u202C", false },
        { "\u05E9\u05DC\u05D5\u05DD", true },
        { "\u0628\u0633\u0645", true },
    };
    report.StartReport("\u202EAnn");
    for (std::size_t k = 0; k < answers.size(); ++k)
        report.AddResultLine(static_cast<int>(k + 1), "If x < 5", answers[k].first, "INCORRECT");

    control.resize(800, 400);
    control.show();
    Document().documentLayout()->documentSize(); // lays the document out
    const QFontMetricsF metrics(Document().lastBlock().begin().fragment().charFormat().font());
    for (std::size_t k = 0; k < answers.size(); ++k) {
        const auto &[answer, rightToLeft] = answers[k];
        SCOPED_TRACE(k + 1);
        const QTextBlock line = Document().findBlockByNumber(static_cast<int>(7 + k));
        ASSERT_EQ(line.layout()->lineCount(), 1);
        const std::vector<qreal> verdict = CharacterPositions(line, u"INCORRECT"_s);
        EXPECT_NEAR(verdict.front(), 300, 0.5);
        EXPECT_TRUE(std::is_sorted(verdict.begin(), verdict.end()));
        EXPECT_NEAR(CharacterPositions(line, u"%1."_s.arg(k + 1)).front(), 50, 0.5);
        if (rightToLeft) {
            // Past its first character (whose position is where the column starts), each one
            // stands to the left of the one before it.
            const std::vector<qreal> typed =
                    CharacterPositions(line, QString::fromStdString(answer));
            EXPECT_TRUE(std::is_sorted(typed.rbegin(), typed.rend() - 1));
            // The last character, leftmost, stands against the column's start, with no room
            // added after it. (A joined letter is narrower than QFontMetrics measures it alone.)
            const QString text = QString::fromStdString(answer);
            if (text.back().joiningType() == QChar::Joining_None) {
                EXPECT_NEAR(typed.back() - 200,
                            metrics.horizontalAdvance(text.back()) / PixelsPerPoint, 0.5);
            }
        }
    }
}

// An answer that ends just short of a tab stop does not touch its verdict: the verdict moves on
// to the next stop, and at least ColumnGapPoints lie between them.
TEST_F(ReportInControl, VerdictStandsApartFromAnAnswerEndingJustShortOfAStop)
{
    report.StartReport("Ann");
    const QFont font = Document().lastBlock().begin().fragment().charFormat().font();
    const std::vector<std::string> answers = AnswersEndingJustShortOfAStop(font, 2);
    ASSERT_EQ(answers.size(), 3);
    for (std::size_t k = 0; k < answers.size(); ++k)
        report.AddResultLine(static_cast<int>(k + 1), "If x < 5", answers[k], "CORRECT");

    control.resize(1000, 400);
    control.show();
    Document().documentLayout()->documentSize(); // lays the document out
    const QFontMetricsF metrics(font);
    for (std::size_t k = 0; k < answers.size(); ++k) {
        SCOPED_TRACE(answers[k]);
        const QTextBlock line = Document().findBlockByNumber(static_cast<int>(7 + k));
        ASSERT_EQ(line.layout()->lineCount(), 1);
        const QString answer = QString::fromStdString(answers[k]);
        const qreal answerEnd = CharacterPositions(line, answer).back()
                + metrics.horizontalAdvance(answer.back()) / PixelsPerPoint;
        const qreal verdict = CharacterPositions(line, u"CORRECT"_s).front();
        EXPECT_GE(verdict - answerEnd, ColumnGapPoints - 0.1);
    }
}

// Lines 1 to 4 keep the control's font; from the title on every line, the empty one before
// the score included, is bold at 14 points.
TEST_F(ReportInControl, FormatsAreTheControlsFontThenBold14Points)
{
    report.StartReport("Ann");
    report.AddResultLine(1, "If x is smaller than 5", "", "INCORRECT");
    report.AddFinalScore(0, 1);

    const QFont starting = control.font();
    for (QTextBlock block = Document().begin(); block.isValid(); block = block.next()) {
        SCOPED_TRACE(block.blockNumber() + 1);
        // The block's own format sets the height of a line with no text.
        QList<QTextCharFormat> formats{ block.charFormat() };
        for (auto it = block.begin(); !it.atEnd(); ++it)
            formats.append(it.fragment().charFormat());
        for (const QTextCharFormat &format : formats) {
            const QFont font = format.font();
            EXPECT_EQ(font.family(), starting.family());
            if (block.blockNumber() < 4) {
                EXPECT_EQ(font.pixelSize(), 11);
                EXPECT_FALSE(font.bold());
            } else {
                EXPECT_EQ(font.pointSizeF(), 14);
                EXPECT_TRUE(font.bold());
            }
            EXPECT_FALSE(font.italic());
            EXPECT_FALSE(font.underline());
        }
    }
}

// A paper too small to draw on (a tenth of a millimetre, with no room for margins) fails the
// drawing in the words the pupil reads, and leaves the report as it is.
TEST(ResultReport, DrawingThatCannotBeDoneFailsAndLeavesTheReportAsItIs)
{
    QTextDocument document;
    ResultReport report(&document);
    report.StartReport("Ann");
    report.AddResultLine(1, "If x is smaller than 5", "x<5", "CORRECT");
    report.AddFinalScore(1, 1);
    const QString before = document.toHtml();

    try {
        PdfOf(document, { .Width = 0.1, .Length = 0.1 }, report::JobTitle);
        FAIL() << "the report was drawn";
    } catch (const PrintError &error) {
        EXPECT_STREQ(error.what(),
                     "The report could not be printed: the report could not be drawn");
    }
    EXPECT_EQ(document.toHtml(), before);
}

} // namespace
