// SPDX-License-Identifier: MIT
#include "report/ResultReport.h"

#include "AnswersNearStops.h"
#include "quiz/QuizState.h"
#include "support/PrintingTest.h"
#include "support/QStringPrintTo.h"
#include "support/TestPrinter.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

// The report as it comes out of the test printer (tests/support/cups-test-server, named by
// CUPS_SERVER), printed through printing::PrintQueue: its text, its columns and its pages.

namespace {

using namespace Qt::StringLiterals;
using namespace report;
using namespace testsupport;

QStringList Texts(const std::vector<Word> &words)
{
    QStringList texts;
    for (const Word &word : words)
        texts.append(word.Text);
    return texts;
}

// The text of the report's lines in order, with no white space: how it reads on paper however
// the lines wrap (and however pdftotext tells words apart where the font changes).
QString Characters(const QTextDocument &document)
{
    QString text;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        text += block.text();
    return text.remove(QRegularExpression(u"\\s"_s));
}

QString Characters(const std::vector<Word> &words)
{
    return Texts(words).join(QString());
}

using DefaultTestPrinter = PrintingTest;

TEST_F(DefaultTestPrinter, PrintsTheWholeReportAsOneJobTitledWithTheProgramName)
{
    // A long report, over several pages, with typed text that looks like markup or holds
    // control characters.
    std::mt19937 random(7);
    quiz::QuizState state;
    state.Open(quiz::MaxQuestions, random);
    report.StartReport("<b>Ann</b> & Co");
    const std::vector<std::string> typed{
        "<i>x</i> < 5", "a\tb\nc", "", "  spaced   out ", std::string(120, 'x'),
    };
    for (std::size_t k = 0; !state.IsFinished(); ++k) {
        const std::string answer = k < typed.size() ? typed[k] : state.Answers()[k];
        const quiz::Assessment assessment = state.AssessAnswer(answer);
        report.AddResultLine(assessment.QuestionNo, assessment.Question, assessment.Typed,
                             assessment.VerdictText());
    }
    report.AddFinalScore(state.Score(), state.QuestionCount());

    const Job job = Print();

    ASSERT_EQ(job.State, u"completed"_s) << SchedulerErrors();
    EXPECT_EQ(job.Name, u"IF Statement Quiz"_s);
    const std::vector<Word> words = Words(PrintedFile());
    // The report's text and nothing else: no page numbers, headers or footers.
    EXPECT_EQ(Characters(words), Characters(document));
    ASSERT_FALSE(words.empty());
    EXPECT_GE(words.back().Page, 2);
    // Wrapped for the page width, inside a word too long for a line too.
    for (const Word &word : words)
        EXPECT_LE(word.Box.right(), PrintableAreaRight + 1) << word.Text.toStdString();
}

// Where the words of the short report stand on paper: columns at 50, 200 and 300 points from
// the left edge of the text, which is the left edge of the printable area. (In the heading,
// "YOUR ANSWER" at 14 points bold runs past 300 points, so "ASSESSMENT" takes the next stop.)
TEST_F(DefaultTestPrinter, ColumnsStartAt50And200And300PointsInBold14Points)
{
    WriteShortReport();

    ASSERT_EQ(Print().State, u"completed"_s) << SchedulerErrors();
    const std::vector<Word> words = Words(PrintedFile());
    QFont bold14 = document.defaultFont();
    bold14.setBold(true);
    bold14.setPointSize(14);
    const QFontMetricsF metrics(bold14);
    const qreal pointsPerPixel = 72.0 / metrics.fontDpi();
    const std::vector<std::pair<QString, qreal>> columns{
        { u"IF"_s, 50 },    { u"QUESTION"_s, 50 },   { u"YOUR"_s, 200 },  { u"2."_s, 50 },
        { u"y<>2"_s, 200 }, { u"INCORRECT"_s, 300 }, { u"Score:"_s, 50 },
    };
    for (const auto &[text, points] : columns) {
        SCOPED_TRACE(text.toStdString());
        const Word *word = FindWord(words, text);
        ASSERT_NE(word, nullptr);
        EXPECT_NEAR(word->Box.left() - PrintableAreaLeft, points, 1.5);
        EXPECT_NEAR(word->Box.width(), metrics.horizontalAdvance(text) * pointsPerPixel, 1.5);
    }
}

// Typed text that opens a direction of its own and leaves it open (a right-to-left override, a
// right-to-left isolate) changes nothing past its own column on paper either: every verdict reads
// left to right at 300 points.
TEST_F(DefaultTestPrinter, TypedDirectionsStayInTheirColumn)
{
    report.StartReport("\u202EAnn");
    for (const std::string_view answer : { "\u202Eabc", "\u2067xyz", "\u05E9\u05DC\u05D5\u05DD" })
        report.AddResultLine(1, "If x < 5", answer, "INCORRECT");

    ASSERT_EQ(Print().State, u"completed"_s);
    const std::vector<Word> words = Words(PrintedFile());
    // In reading order on paper: each typed text as its directions draw it (a glyph drawn right to
    // left reads as a word of its own), then the verdict.
    const QString text = Texts(words).join(u' ');
    for (const QString &line :
         { u"IF STATEMENT QUIZ: n n A QUESTION"_s, u"1. If x < 5 c b a INCORRECT 1."_s,
           u"1. If x < 5 xyz INCORRECT 1."_s,
           u"1. If x < 5 \u05DD \u05D5 \u05DC \u05E9 INCORRECT"_s })
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << " in " << text.toStdString();
    for (const Word &word : words) {
        if (word.Text == u"INCORRECT"_s) {
            EXPECT_NEAR(word.Box.left() - PrintableAreaLeft, 300, 1.5);
        }
    }
}

// Answers that end just short of a tab stop stand apart from their verdicts on paper: the verdict
// moves on to the next stop and leaves a gap of a few points.
TEST_F(DefaultTestPrinter, VerdictsStandApartFromAnswersEndingJustShortOfAStop)
{
    QFont bold14 = document.defaultFont();
    bold14.setBold(true);
    bold14.setPointSize(14);
    const std::vector<std::string> answers = AnswersEndingJustShortOfAStop(bold14, 2);
    ASSERT_EQ(answers.size(), 3);
    report.StartReport("Ann");
    for (std::size_t k = 0; k < answers.size(); ++k)
        report.AddResultLine(static_cast<int>(k + 1), "If x < 5", answers[k], "CORRECT");

    ASSERT_EQ(Print().State, u"completed"_s);
    const std::vector<Word> words = Words(PrintedFile());
    int verdicts = 0;
    for (std::size_t k = 1; k < words.size(); ++k) {
        if (words[k].Text != u"CORRECT"_s)
            continue;
        ++verdicts;
        const Word &before = words[k - 1];
        SCOPED_TRACE(before.Text.toStdString());
        EXPECT_EQ(before.Page, words[k].Page);
        EXPECT_NEAR(before.Box.top(), words[k].Box.top(), 1);
        EXPECT_GE(words[k].Box.left() - before.Box.right(), 3);
    }
    EXPECT_EQ(verdicts, 3);
}

TEST_F(DefaultTestPrinter, PrintingTwiceGivesTwoIdenticalJobs)
{
    WriteShortReport();
    std::vector<std::vector<Word>> printed;
    for (int time = 0; time < 2; ++time) {
        const Job job = Print();
        ASSERT_EQ(job.State, u"completed"_s) << SchedulerErrors();
        EXPECT_EQ(job.Name, u"IF Statement Quiz"_s);
        printed.push_back(Words(PrintedFile()));
    }
    EXPECT_FALSE(printed[0].empty());
    EXPECT_EQ(printed[0], printed[1]);
}

} // namespace
