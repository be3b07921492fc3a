// SPDX-License-Identifier: MIT
// Fuzzes the quiz state with counts and typed answers of any bytes: nothing may crash, every
// verdict must be "equal once code 32 is dropped from both texts", and the state's invariants
// must hold after every step.

#include "Finding.h"
#include "FuzzInput.h"

#include "quiz/QuizState.h"

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace {

// The model that verdicts and RemoveSpaces are compared with: only code 32 goes, while tabs and
// other bytes stay.
std::string WithoutCode32(std::string_view text)
{
    std::string kept;
    for (const char c : text) {
        if (c != ' ')
            kept += c;
    }
    return kept;
}

// `typed` serves only as the text shown with a finding. The question number stands one past the
// count once the quiz is finished: with 3 questions it runs from 1 to 4.
void CheckInvariants(const quiz::QuizState &state, std::string_view typed)
{
    const int no = state.QuestionNo();
    const int count = state.QuestionCount();
    if (no < 1 || no > count + 1)
        Finding("question number out of 1 to count + 1", typed);
    // Question number - 1 answers have been assessed so far, each worth at most one point.
    if (state.Score() < 0 || state.Score() > no - 1)
        Finding("score out of 0 to question number - 1", typed);
    if (state.IsFinished() != (no > count))
        Finding("finished does not match the question number", typed);
    if (state.Questions().size() != static_cast<std::size_t>(count)
        || state.Answers().size() != static_cast<std::size_t>(count))
        Finding("lists do not hold count entries", typed);
}

// Either any bytes, or the expected answer with spaces put in and perhaps one byte changed, so
// that right answers are as common as wrong ones.
std::string TypedAnswer(FuzzInput &input, std::string_view expected)
{
    // Bit 0 chooses between free text and a varied right answer, and bit 1 adds the changed byte:
    // kind 1 only puts spaces in, kind 3 does both. Past the end of the input kind is 0, which
    // gives an empty answer.
    const std::uint8_t kind = input.TakeByte();
    if ((kind & 1) == 0)
        return std::string(input.TakeText());
    std::string typed(expected);
    const std::uint8_t spaces = input.TakeByte() % 8;
    // The + 1 allows a space after the last character, and the size is read anew as the text
    // grows.
    for (int space = 0; space < spaces; ++space)
        typed.insert(input.TakeByte() % (typed.size() + 1), 1, ' ');
    // An empty text would make the modulo divide by zero. The right side of the assignment is
    // evaluated first, so the input supplies the new byte before its position.
    if ((kind & 2) != 0 && !typed.empty())
        typed[input.TakeByte() % typed.size()] = static_cast<char>(input.TakeByte());
    return typed;
}

// Needs an unfinished quiz, because the question number - 1 indexes both lists. Number, score and
// question are taken before the assessment, which moves the state on.
void CheckAssessment(quiz::QuizState &state, const std::string &typed)
{
    const int no = state.QuestionNo();
    const int score = state.Score();
    const auto index = static_cast<std::size_t>(no - 1);
    const std::string question = state.Questions()[index];
    if (state.CurrentQuestion() != question)
        Finding("current question is not the question being asked", typed);

    // The expected verdict is worked out first, while `index` still belongs to the question being
    // asked.
    const bool correct = WithoutCode32(typed) == WithoutCode32(state.Answers()[index]);
    const quiz::Assessment assessment = state.AssessAnswer(typed);
    if (assessment.Correct != correct)
        Finding(correct ? "right answer assessed wrong" : "wrong answer assessed right", typed);
    if (assessment.VerdictText() != (correct ? "CORRECT" : "INCORRECT"))
        Finding("verdict text does not match the verdict", typed);
    if (assessment.QuestionNo != no || assessment.Question != question || assessment.Typed != typed)
        Finding("assessment does not name the question and the answer as typed", typed);
    // `no` is the number before the move: answering question 1 of 10 must leave 9.
    if (assessment.Remaining != state.QuestionCount() - no
        || assessment.QuestionCount != state.QuestionCount())
        Finding("wrong remaining count", typed);
    if (assessment.Score != score + (correct ? 1 : 0) || state.Score() != assessment.Score)
        Finding("score not raised by exactly the right answers", typed);
    if (state.QuestionNo() != no + 1 || assessment.Finished != state.IsFinished())
        Finding("did not move on to the next question", typed);
}

void CheckRemoveSpaces(std::string_view text)
{
    if (quiz::RemoveSpaces(text) != WithoutCode32(text))
        Finding("RemoveSpaces differs from dropping code 32", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    // Byte 20 gives count 0 and byte 21 gives 1.
    const int count = input.TakeByte() - 20; // -20 to 235: refused counts too
    // The seed comes from the input too, so a kept finding replays with the same random sequence.
    std::mt19937 random(static_cast<std::uint32_t>(input.TakeInt32()));

    quiz::QuizState state;
    try {
        state.Open(count, random);
    } catch (const quiz::QuizError &) {
        // A refusal must be justified by the count and must leave the state as newly built:
        // question 1, no questions, score 0.
        if (quiz::IsValidQuestionCount(count))
            Finding("refused a count from 1 to the maximum", std::to_string(count));
        if (state.QuestionNo() != 1 || state.QuestionCount() != 0 || state.Score() != 0)
            Finding("a refused count changed the state", std::to_string(count));
        CheckRemoveSpaces(input.TakeText());
        return 0;
    }
    if (!quiz::IsValidQuestionCount(count))
        Finding("opened with a count outside 1 to the maximum", std::to_string(count));
    CheckInvariants(state, {});

    // TypedAnswer takes at least one byte each time, so the input shrinks on every pass. It may
    // run out before the last question, and then the checks on a finished quiz are skipped.
    while (!state.IsFinished() && !input.AtEnd()) {
        const std::string typed = TypedAnswer(input, state.Answers()[state.QuestionNo() - 1]);
        CheckRemoveSpaces(typed);
        CheckAssessment(state, typed);
        CheckInvariants(state, typed);
    }
    if (state.IsFinished()) {
        if (!state.CurrentQuestion().empty())
            Finding("a finished quiz still shows a question", {});
        try {
            state.AssessAnswer("iAge > 57");
            // Reached only if AssessAnswer did not throw; Finding aborts, so the handler below
            // sees nothing but the expected refusal.
            Finding("assessed an answer after the last question", {});
        } catch (const quiz::QuizError &) {
            CheckInvariants(state, {});
        }
    }
    return 0;
}
