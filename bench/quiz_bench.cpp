// SPDX-License-Identifier: MIT
#include "quiz/QuizState.h"

#include <benchmark/benchmark.h>

namespace {

// Times building a quiz and opening it with the maximum count. The generator is made before the
// loop, so seeding it is not measured.
void OpenQuizOfHundredQuestions(benchmark::State &state)
{
    auto random = quiz::ClockSeededRandom();
    for (auto _ : state) {
        quiz::QuizState quiz;
        quiz.Open(quiz::MaxQuestions, random);
        benchmark::DoNotOptimize(quiz);
    }
}
BENCHMARK(OpenQuizOfHundredQuestions);

void AssessHundredAnswers(benchmark::State &state)
{
    auto random = quiz::ClockSeededRandom();
    quiz::QuizState opened;
    opened.Open(quiz::MaxQuestions, random);
    // Every other answer right, typed with extra spaces.
    std::vector<std::string> typed;
    typed.reserve(opened.Answers().size());
    // Even positions hold the right answer and odd ones "wrong", so the first answer typed is a
    // right one.
    for (std::size_t k = 0; k < opened.Answers().size(); ++k)
        typed.push_back(k % 2 ? "wrong" : "  " + opened.Answers()[k] + "  ");
    for (auto _ : state) {
        // Assessing moves the quiz on, and a finished quiz refuses further answers, so each
        // iteration needs a fresh copy; the pause keeps that copying out of the measured time.
        state.PauseTiming();
        quiz::QuizState quiz = opened;
        state.ResumeTiming();
        for (const auto &answer : typed)
            benchmark::DoNotOptimize(quiz.AssessAnswer(answer));
    }
}
BENCHMARK(AssessHundredAnswers);

void WholeQuiz(benchmark::State &state)
{
    auto random = quiz::ClockSeededRandom();
    for (auto _ : state) {
        quiz::QuizState quiz;
        quiz.Open(quiz::MaxQuestions, random);
        // Ends because each assessment moves to the next question; the question's own text serves
        // as the typed answer.
        while (!quiz.IsFinished())
            benchmark::DoNotOptimize(quiz.AssessAnswer(quiz.CurrentQuestion()));
    }
}
BENCHMARK(WholeQuiz);

} // namespace
