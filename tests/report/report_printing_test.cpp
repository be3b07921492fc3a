#include "ResultReport.h"

#include "QtPrinters.h"
#include "QuizState.h"
#include "TestPrinter.h"

#include <QFile>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

// Printing the report on the system's default printer, under the conditions CTest sets up: a
// private CUPS scheduler (tests/support/cups-test-server) named by CUPS_SERVER, with or without a
// default queue, or no scheduler at all.

namespace {

using namespace Qt::StringLiterals;
using namespace testprinter;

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

const Word *Find(const std::vector<Word> &words, const QString &text)
{
    const auto it = std::find_if(words.begin(), words.end(),
                                 [&text](const Word &word) { return word.Text == text; });
    return it == words.end() ? nullptr : &*it;
}

// Each test starts from a report on a fresh document, with nothing in the environment that
// names a default printer of its own.
class Printing : public ::testing::Test
{
protected:
    Printing()
    {
        qunsetenv("PRINTER");
        qunsetenv("LPDEST");
    }

    ~Printing() override
    {
        qunsetenv("PRINTER");
        qunsetenv("LPDEST");
    }

    void WriteShortReport()
    {
        report.StartReport("Ann Smith");
        report.AddResultLine(1, "If x = 1", "x=1", "CORRECT");
        report.AddResultLine(2, "If y < 2", "y<>2", "INCORRECT");
        report.AddFinalScore(1, 2);
    }

    // Prints the report on the default printer and waits for its job to finish.
    Job Print()
    {
        const int lastId = LastJobId();
        report.PrintReport();
        return FinishedJobAfter(lastId);
    }

    // Prints and expects `message`, with the report as it was before.
    void ExpectPrintError(std::string_view message)
    {
        const QString before = document.toHtml();
        try {
            report.PrintReport();
            ADD_FAILURE() << "the report was printed";
        } catch (const PrintError &error) {
            EXPECT_EQ(error.what(), message);
        }
        EXPECT_EQ(document.toHtml(), before);
    }

    QTextDocument document;
    ResultReport report{ &document };
};

using DefaultTestPrinter = Printing;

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
        const Word *word = Find(words, text);
        ASSERT_NE(word, nullptr);
        EXPECT_NEAR(word->Box.left() - PrintableAreaLeft, points, 1.5);
        EXPECT_NEAR(word->Box.width(), metrics.horizontalAdvance(text) * pointsPerPixel, 1.5);
    }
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

// A default printer named by the environment, for a queue the scheduler does not have, is not
// replaced by the scheduler's default; once it is gone the report prints as before.
TEST_F(DefaultTestPrinter, DefaultNamingAMissingQueueIsNotValid)
{
    WriteShortReport();
    for (const char *variable : { "PRINTER", "LPDEST" }) {
        SCOPED_TRACE(variable);
        const int lastId = LastJobId();
        qputenv(variable, "no-such-queue");
        ExpectPrintError("Printer selected is not valid");
        qunsetenv(variable);
        EXPECT_EQ(LastJobId(), lastId);
        EXPECT_EQ(Print().State, u"completed"_s) << SchedulerErrors();
    }
}

using PrinterWithoutDefault = Printing;

// The scheduler has a queue, but none is the default: the report is not sent to that queue.
TEST_F(PrinterWithoutDefault, ReportsNoDefaultPrinterAndPrintsNothing)
{
    WriteShortReport();
    ExpectPrintError("There is no default printer currently selected");
    EXPECT_EQ(JobIds(), QList<int>{});
}

using NoPrintSystem = Printing;

TEST_F(NoPrintSystem, ReportsNoDefaultPrinter)
{
    ASSERT_FALSE(QFile::exists(qEnvironmentVariable("CUPS_SERVER")));
    WriteShortReport();
    ExpectPrintError("There is no default printer currently selected");
}

} // namespace
