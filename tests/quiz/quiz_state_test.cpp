// SPDX-License-Identifier: MIT
#include "quiz/QuizState.h"

#include <gtest/gtest.h>

namespace {

using namespace quiz;

// Checks how a quiz is opened, answered and scored. The fixture opens quizzes whose answer is
// known in advance, so the tests can type right and wrong texts at will; the plain tests use a
// seeded engine for the limits on the question count and for rules that hold throughout a quiz. A
// quiz must be opened before it is answered, and each answer moves it on by one question until
// none is left.
TEST(RemoveSpaces, DropsOnlyTheSpaceCharacter)
{
    EXPECT_EQ(RemoveSpaces("  iAge  >=  57 "), "iAge>=57");
    EXPECT_EQ(RemoveSpaces("iAge\t>=\n57\r\v\f"), "iAge\t>=\n57\r\v\f");
    EXPECT_EQ(RemoveSpaces("iAGE"), "iAGE");
    EXPECT_EQ(RemoveSpaces("   "), "");
    EXPECT_EQ(RemoveSpaces(""), "");
}

// A quiz whose every expected answer is the same known text.
class KnownQuiz : public ::testing::Test
{
protected:
    // A source that always gives the same raw value picks the same relation, number and
    // variable for every question.
    struct Constant
    {
        using result_type = std::uint32_t;
        // The standard distributions ask for `min`, `max` and `result_type` of a source, and map
        // raw values from this whole range onto theirs. If drawing code rejects a raw value and
        // draws again, it gets the same one back, so the value chosen must be one it accepts at
        // once.
        static constexpr result_type min() { return 0; }
        static constexpr result_type max() { return 0xFFFFFFFF; }
        result_type operator()() const { return value; }
        result_type value;
    };

    // `raw` near the bottom of the source's range draws "iNum = 0" for every question, near the
    // top "iLines <> 99".
    void Open(int count, std::uint32_t raw = 1000)
    {
        Constant random{ raw };
        state.Open(count, random);
        // The first answer serves for the whole quiz, since a constant source makes all of them
        // alike.
        expected = state.Answers().front();
    }

    QuizState state;
    // Empty until Open has run.
    std::string expected;
};

TEST_F(KnownQuiz, AssessmentComparesTextWithSpacesRemoved)
{
    Open(1);
    ASSERT_EQ(expected, "iNum = 0");
    struct Case
    {
        std::string typed;
        bool correct;
    };
    // The same cases as for "iAge >= 57", moved onto this quiz's answer.
    const std::vector<Case> cases{
        { "iNum = 0", true },    { "iNum=0", true },
        { "iNum  =  0", true },  { "   iNum = 0", true },
        { "iNum = 0   ", true }, { "inum = 0", false }, // letter case counts
        { "iNum = 00", false }, // text, not numbers
        { "0 = iNum", false }, // no equivalent forms
        { "iNum == 0", false },  { "", false },
        { "iNum\t= 0", false }, // only spaces are removed
        { "iNum = 0\n", false },
    };
    for (const auto &[typed, correct] : cases) {
        SCOPED_TRACE(typed);
        // Each case answers a copy, because the quiz has a single question and a second answer to
        // it would throw. The copy also starts from a score of 0, so the score shows this case
        // alone.
        QuizState fresh = state;
        const auto assessment = fresh.AssessAnswer(typed);
        EXPECT_EQ(assessment.Correct, correct);
        EXPECT_EQ(assessment.VerdictText(), correct ? "CORRECT" : "INCORRECT");
        // The typed text is kept as it came: spaces are dropped for the comparison, not from the
        // record.
        EXPECT_EQ(assessment.Typed, typed);
        EXPECT_EQ(fresh.Score(), correct ? 1 : 0);
    }
}

TEST_F(KnownQuiz, AssessmentAgainstAnOperatorOfTwoCharacters)
{
    Open(1, 0xFFFFFFFF - 1000);
    ASSERT_EQ(expected, "iLines <> 99");
    EXPECT_TRUE(QuizState(state).AssessAnswer("iLines<>99").Correct);
    // Spaces go wherever they stand, even inside the operator: "iLines <  > 99 " becomes
    // "iLines<>99".
    EXPECT_TRUE(QuizState(state).AssessAnswer("iLines <  > 99 ").Correct);
    EXPECT_FALSE(QuizState(state).AssessAnswer("iLines >< 99").Correct);
}

TEST_F(KnownQuiz, CountsAfterEachAnswer)
{
    Open(10);
    auto assessment = state.AssessAnswer(expected);
    EXPECT_EQ(assessment.QuestionNo, 1);
    EXPECT_EQ(assessment.Remaining, 9);
    state.AssessAnswer("wrong");
    assessment = state.AssessAnswer(expected);
    EXPECT_EQ(assessment.QuestionNo, 3);
    EXPECT_EQ(assessment.Remaining, 7);
    EXPECT_EQ(assessment.Score, 2);
    EXPECT_EQ(assessment.QuestionCount, 10);
    EXPECT_FALSE(assessment.Finished);
    EXPECT_EQ(state.QuestionNo(), 4);
    // Question numbers count from 1 and the list from 0, so question 4 is at index 3.
    EXPECT_EQ(state.CurrentQuestion(), state.Questions()[3]);

    // Answers questions 4 to 9 wrongly, which leaves the score at 2 and only the tenth question
    // open.
    for (int k = 4; k < 10; ++k)
        state.AssessAnswer("");
    assessment = state.AssessAnswer(expected);
    EXPECT_EQ(assessment.QuestionNo, 10);
    EXPECT_EQ(assessment.Question, state.Questions()[9]);
    EXPECT_EQ(assessment.Remaining, 0);
    EXPECT_EQ(assessment.Score, 3);
    EXPECT_TRUE(assessment.Finished);
    EXPECT_TRUE(state.IsFinished());
    // After the last answer the number stands one past the count, here 11 of 10, and there is no
    // current question to show.
    EXPECT_EQ(state.QuestionNo(), 11);
    EXPECT_EQ(state.CurrentQuestion(), "");
}

TEST_F(KnownQuiz, AssessingAfterTheLastQuestionIsRefused)
{
    Open(1);
    state.AssessAnswer(expected);
    EXPECT_THROW(state.AssessAnswer(expected), QuizError);
    // The refused answer changes nothing: the score and the question number stay as the first
    // answer left them.
    EXPECT_EQ(state.Score(), 1);
    EXPECT_EQ(state.QuestionNo(), 2);
}

TEST(QuizState, BeforeOpeningNothingCanBeAnswered)
{
    QuizState state;
    // An unopened quiz looks like a finished one: question number 1 is already one past a count of
    // 0.
    EXPECT_EQ(state.QuestionNo(), 1);
    EXPECT_EQ(state.QuestionCount(), 0);
    EXPECT_EQ(state.Score(), 0);
    EXPECT_TRUE(state.IsFinished());
    EXPECT_EQ(state.CurrentQuestion(), "");
    EXPECT_THROW(state.AssessAnswer(""), QuizError);
}

TEST(QuizState, OpensOnlyWithACountFromOneToTheMaximum)
{
    std::mt19937 random(7);
    // Both sides of the range are tried at their nearest values, 0 and the maximum plus one, and
    // the largest int would overflow if a check added to it.
    for (const int count : { 0, -1, -5, MaxQuestions + 1, std::numeric_limits<int>::max() }) {
        SCOPED_TRACE(count);
        QuizState state;
        EXPECT_FALSE(IsValidQuestionCount(count));
        EXPECT_THROW(state.Open(count, random), QuizError);
        // A refused Open leaves the quiz unopened, with no questions half filled in.
        EXPECT_EQ(state.QuestionCount(), 0);
        EXPECT_TRUE(state.Questions().empty());
    }
    for (const int count : { 1, 5, MaxQuestions }) {
        SCOPED_TRACE(count);
        EXPECT_TRUE(IsValidQuestionCount(count));
        QuizState state;
        state.Open(count, random);
        EXPECT_EQ(state.QuestionCount(), count);
        ASSERT_EQ(state.Questions().size(), static_cast<std::size_t>(count));
        EXPECT_EQ(state.Answers().size(), static_cast<std::size_t>(count));
        EXPECT_EQ(state.CurrentQuestion(), state.Questions().front());
        EXPECT_FALSE(state.IsFinished());
    }
}

TEST(QuizState, InvariantsHoldThroughAWholeQuiz)
{
    std::mt19937 random(3);
    QuizState state;
    state.Open(MaxQuestions, random);
    for (int k = 1; k <= MaxQuestions; ++k) {
        const auto answer = k % 3 == 0 ? std::string("nonsense") : state.Answers()[k - 1];
        const auto assessment = state.AssessAnswer(answer);
        EXPECT_GE(state.QuestionNo(), 1);
        EXPECT_LE(state.QuestionNo(), state.QuestionCount() + 1);
        // The score cannot pass the number of questions answered, which is one less than the
        // current question number.
        EXPECT_LE(state.Score(), state.QuestionNo() - 1);
        EXPECT_EQ(assessment.Finished, k == MaxQuestions);
    }
    // Every third answer is wrong, so with 100 questions 33 fail (3, 6, up to 99) and 67 score.
    EXPECT_EQ(state.Score(), MaxQuestions - MaxQuestions / 3);
}

} // namespace
