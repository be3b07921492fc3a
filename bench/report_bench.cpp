// SPDX-License-Identifier: MIT
#include "printout/Paper.h"
#include "report/DocumentPrinting.h"
#include "quiz/QuizState.h"
#include "report/ResultReport.h"

#include <QApplication>
#include <QByteArray>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

// The result report as the window writes it: into the document of a hidden rich-text control.

namespace {

using namespace Qt::StringLiterals;
using report::PdfOf;
using report::ResultReport;

// The assessments of a quiz of `count` questions, every third answer wrong.
std::vector<quiz::Assessment> Assessments(int count)
{
    std::mt19937 random(1);
    quiz::QuizState state;
    state.Open(std::min(count, quiz::MaxQuestions), random);
    std::vector<quiz::Assessment> assessments;
    for (int k = 0; k < count; ++k) {
        if (state.IsFinished())
            state.Open(quiz::MaxQuestions, random);
        const auto index = static_cast<std::size_t>(state.QuestionNo() - 1);
        assessments.push_back(state.AssessAnswer(k % 3 ? state.Answers()[index] : "wrong"));
    }
    return assessments;
}

void AddLines(ResultReport &report, const std::vector<quiz::Assessment> &assessments)
{
    for (const quiz::Assessment &assessment : assessments)
        report.AddResultLine(assessment.QuestionNo, assessment.Question, assessment.Typed,
                             assessment.VerdictText());
}

void WriteReport(ResultReport &report, const std::vector<quiz::Assessment> &assessments)
{
    report.StartReport("Ann Smith");
    AddLines(report, assessments);
    report.AddFinalScore(assessments.back().Score, static_cast<int>(assessments.size()));
}

// The whole report of a quiz of N questions, from the heading to the score. Linear in N: each
// line costs the same.
void WriteWholeReport(benchmark::State &state)
{
    const auto assessments = Assessments(static_cast<int>(state.range(0)));
    QTextEdit control;
    ResultReport report(control.document());
    for (auto _ : state)
        WriteReport(report, assessments);
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(WriteWholeReport)->Arg(10)->Arg(100)->Arg(1000)->Complexity(benchmark::oN);

// One answer line appended after N answer lines: the same cost at line 1 as at line 100.
void AppendLineAfter(benchmark::State &state)
{
    const auto assessments = Assessments(static_cast<int>(state.range(0)) + 1);
    const std::vector<quiz::Assessment> before(assessments.begin(), assessments.end() - 1);
    QTextEdit control;
    ResultReport report(control.document());
    for (auto _ : state) {
        report.StartReport("Ann Smith");
        AddLines(report, before);
        const auto start = std::chrono::steady_clock::now();
        AddLines(report, { assessments.back() });
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
    }
}
BENCHMARK(AppendLineAfter)->Arg(0)->Arg(99)->Arg(999)->UseManualTime()->Iterations(300);

// A report of 100 questions drawn as the PDF that goes to the print system, in memory, on A4 with
// margins of a quarter and a half inch, three pages: the one step of printing that runs on the
// window's thread.
void DrawHundredQuestionReportForThePrintSystem(benchmark::State &state)
{
    QTextEdit control;
    ResultReport report(control.document());
    WriteReport(report, Assessments(quiz::MaxQuestions));
    const printout::Paper paper{ 210, 297, 6.35, 12.7, 6.35, 12.7 };
    for (auto _ : state)
        benchmark::DoNotOptimize(PdfOf(*control.document(), paper, u"IF Statement Quiz"_s));
}
BENCHMARK(DrawHundredQuestionReportForThePrintSystem)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Benchmarks need no display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
