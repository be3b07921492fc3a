// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace quiz {

// Relations are numbered 1 to RelationCount; the number picks both the words and the symbol.
inline constexpr int RelationCount = 6;

// Numbers in questions run from 0 to HighestNumber inclusive.
inline constexpr int HighestNumber = 99;

inline constexpr std::array<std::string_view, 6> VariableNames{
    "iNum", "iAge", "rArea", "iCode", "rAmount", "iLines",
};

// The words of relation 1..6 ("greater than"); nothing for any other number.
std::optional<std::string_view> RelationWords(int number);

// The symbol of relation 1..6 (">"); nothing for any other number.
std::optional<std::string_view> RelationSymbol(int number);

// "If iAge is greater than 57"
std::string QuestionText(std::string_view variable, std::string_view words, int number);

// "iAge > 57"
std::string AnswerText(std::string_view variable, std::string_view symbol, int number);

// Question texts and their expected answers; question k stands at index k - 1 of both.
struct QuestionList
{
    std::vector<std::string> Questions;
    std::vector<std::string> Answers;
};

// A whole number drawn uniformly from lowest to highest inclusive.
template <std::uniform_random_bit_generator Random>
int DrawWhole(Random &random, int lowest, int highest)
{
    return std::uniform_int_distribution<int>(lowest, highest)(random);
}

// One of the VariableNames, each with the same chance.
template <std::uniform_random_bit_generator Random>
std::string_view RandomVariable(Random &random)
{
    return VariableNames[static_cast<std::size_t>(
            DrawWhole(random, 0, static_cast<int>(VariableNames.size()) - 1))];
}

// Draws `count` independent questions: for each, a relation, then a number, then a variable.
// A count of zero or less gives none. How many a quiz may have is the quiz's own rule
// (IsValidQuestionCount), checked where a quiz is opened.
template <std::uniform_random_bit_generator Random>
QuestionList GenerateQuestions(int count, Random &random)
{
    QuestionList list;
    if (count <= 0)
        return list;
    list.Questions.reserve(static_cast<std::size_t>(count));
    list.Answers.reserve(static_cast<std::size_t>(count));
    for (int k = 1; k <= count; ++k) {
        const int relation = DrawWhole(random, 1, RelationCount);
        const std::string_view symbol = *RelationSymbol(relation);
        const std::string_view words = *RelationWords(relation);
        const int number = DrawWhole(random, 0, HighestNumber);
        const std::string_view variable = RandomVariable(random);
        list.Questions.push_back(QuestionText(variable, words, number));
        list.Answers.push_back(AnswerText(variable, symbol, number));
    }
    return list;
}

// The program's random source: a fresh sequence every run, seeded from the clock.
std::mt19937 ClockSeededRandom();

} // namespace quiz
