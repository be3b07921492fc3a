// SPDX-License-Identifier: MIT
#include "quiz/QuestionGenerator.h"
#include "quiz/QuizState.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>

namespace {

using namespace quiz;

// Checks the quiz's drawing of questions and the tables and text builders under it. Fixed rows pin
// the relation table first; later tests draw whole quizzes from seeded sources, take each question
// and answer apart with patterns, and use that same table to confirm that the two halves agree.
// Seeds make the draws repeatable, except in the last test, which is about the clock seed itself.
TEST(RelationTable, WordsAndSymbolsOfEachRow)
{
    const std::vector<std::pair<std::string_view, std::string_view>> rows{
        { "equal to", "=" },
        { "smaller than", "<" },
        { "greater than", ">" },
        { "smaller than or equal to", "<=" },
        { "greater than or equal to", ">=" },
        { "not equal to", "<>" },
    };
    for (int number = 1; number <= 6; ++number) {
        SCOPED_TRACE(number);
        EXPECT_EQ(RelationWords(number), rows[number - 1].first);
        EXPECT_EQ(RelationSymbol(number), rows[number - 1].second);
    }
}

TEST(RelationTable, NumbersOutsideTheTableGiveNothing)
{
    // The numbers just outside 1 to 6 catch a bound off by one; the smallest int catches
    // arithmetic on the number, such as subtracting 1, done before the range is checked.
    for (const int number : { 0, -1, 7, 1000, std::numeric_limits<int>::min() }) {
        SCOPED_TRACE(number);
        EXPECT_FALSE(RelationWords(number).has_value());
        EXPECT_FALSE(RelationSymbol(number).has_value());
    }
}

TEST(GenerateQuestions, CountOfOneFillsOnlyTheFirstEntry)
{
    std::mt19937 random(1);
    const auto list = GenerateQuestions(1, random);
    EXPECT_EQ(list.Questions.size(), 1u);
    EXPECT_EQ(list.Answers.size(), 1u);
}

TEST(GenerateQuestions, CountOfZeroOrLessGivesNothingAndDrawsNothing)
{
    for (const int count : { 0, -1, -100 }) {
        std::mt19937 random(1);
        const auto list = GenerateQuestions(count, random);
        EXPECT_TRUE(list.Questions.empty());
        EXPECT_TRUE(list.Answers.empty());
        // Two engines compare equal only when their internal states match, so a single number
        // drawn from `random` would make this fail.
        EXPECT_EQ(random, std::mt19937(1));
    }
}

TEST(GenerateQuestions, EveryQuestionMatchesItsAnswerOverManyDraws)
{
    // With a fixed seed the counts below are the same on every run; the bounds are wide
    // enough (about ±15 % of the expected count) that any uniform source passes them.
    constexpr int quizzes = 300;
    std::mt19937 random(20261215);
    std::map<std::string, int> relations;
    std::map<std::string, int> variables;
    std::map<int, int> numbers;
    const std::regex question(
            R"(If (\w+) is ((?:equal|smaller|greater|not equal)(?: than)?(?: or equal)? to|smaller than|greater than) (0|[1-9][0-9]?))");
    // `<` stands before `<=` and `<>` here without harm: regex_match must use up the whole text,
    // so it goes on to the longer symbols when the short one leaves characters over. The number
    // pattern takes 0 to 99 and refuses a leading zero such as 07.
    const std::regex answer(R"((\w+) (=|<|>|<=|>=|<>) (0|[1-9][0-9]?))");
    for (int quiz = 0; quiz < quizzes; ++quiz) {
        const auto list = GenerateQuestions(MaxQuestions, random);
        ASSERT_EQ(list.Questions.size(), 100u);
        ASSERT_EQ(list.Answers.size(), 100u);
        for (std::size_t k = 0; k < list.Questions.size(); ++k) {
            std::smatch q;
            std::smatch a;
            ASSERT_TRUE(std::regex_match(list.Questions[k], q, question)) << list.Questions[k];
            ASSERT_TRUE(std::regex_match(list.Answers[k], a, answer)) << list.Answers[k];
            EXPECT_EQ(q[1], a[1]);
            EXPECT_EQ(q[3], a[3]);
            // Finds the table row by its symbol, then checks that the question used the words of
            // that row. The loop ends because the answer pattern admits only the six symbols in
            // rows 1 to 6; past the table the result is empty and would never equal the text.
            int row = 1;
            while (RelationSymbol(row) != a[2].str())
                ++row;
            EXPECT_EQ(RelationWords(row), q[2].str()) << list.Questions[k];
            ++relations[a[2]];
            ++variables[a[1]];
            ++numbers[std::stoi(a[3])];
        }
    }
    // With 300 quizzes of 100 questions there are 30000 draws: about 5000 for each relation and
    // variable, allowed 4250 to 5750, and 300 for each number, allowed 225 to 375.
    const double perChoiceOfSix = quizzes * MaxQuestions / 6.0;
    const double perNumber = quizzes * MaxQuestions / 100.0;
    // Every entry of each table is drawn, its first and last included: a bound off by one
    // would leave one out.
    ASSERT_EQ(relations.size(), 6u);
    ASSERT_EQ(variables.size(), 6u);
    for (const auto &name : VariableNames)
        EXPECT_TRUE(variables.contains(std::string(name))) << name;
    for (const auto &[symbol, count] : relations)
        EXPECT_NEAR(count, perChoiceOfSix, perChoiceOfSix * 0.15) << symbol;
    for (const auto &[name, count] : variables)
        EXPECT_NEAR(count, perChoiceOfSix, perChoiceOfSix * 0.15) << name;
    ASSERT_EQ(numbers.size(), 100u);
    // A std::map keeps its keys sorted, so the first and last entries are the smallest and largest
    // numbers drawn.
    EXPECT_EQ(numbers.begin()->first, 0);
    EXPECT_EQ(numbers.rbegin()->first, 99);
    for (const auto &[number, count] : numbers)
        EXPECT_NEAR(count, perNumber, perNumber * 0.25) << number;
}

TEST(QuestionText, NumberZeroAndLongestWords)
{
    EXPECT_EQ(QuestionText("iNum", "smaller than", 0), "If iNum is smaller than 0");
    EXPECT_EQ(AnswerText("iNum", "<", 0), "iNum < 0");
    EXPECT_EQ(QuestionText("iAge", "greater than or equal to", 57),
              "If iAge is greater than or equal to 57");
    EXPECT_EQ(AnswerText("rArea", "<>", 7), "rArea <> 7");
}

// The program's source starts afresh from the clock each time it is made: two quizzes opened one
// after the other do not draw the same questions.
TEST(ClockSeededRandom, EachSourceDrawsASequenceOfItsOwn)
{
    std::mt19937 first = ClockSeededRandom();
    std::mt19937 second = ClockSeededRandom();
    // The lists differ as soon as one of the ten questions does, so a question that turns up in
    // both quizzes does no harm.
    EXPECT_NE(GenerateQuestions(10, first).Questions, GenerateQuestions(10, second).Questions);
}

} // namespace
