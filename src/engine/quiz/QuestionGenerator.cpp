// SPDX-License-Identifier: MIT
#include "quiz/QuestionGenerator.h"

#include <chrono>

namespace quiz {

namespace {

// Supplies the parts from which questions are drawn: a table pairing each relation's words with
// its symbol, the builders of the question and answer texts, and the seeded random source. Words
// and symbol are looked up by the same number, so a question and its expected answer agree only
// while each row keeps its pair together.
struct Relation
{
    std::string_view words;
    std::string_view symbol;
};

constexpr std::array<Relation, RelationCount> Relations{ {
        { "equal to", "=" },
        { "smaller than", "<" },
        { "greater than", ">" },
        { "smaller than or equal to", "<=" },
        { "greater than or equal to", ">=" },
        { "not equal to", "<>" },
} };

std::optional<Relation> RelationNumbered(int number)
{
    if (number < 1 || number > RelationCount)
        return std::nullopt;
    // Numbers start at 1 and the array at 0: relation 4 is row 3, "smaller than or equal to" with
    // "<=".
    return Relations[static_cast<std::size_t>(number - 1)];
}

} // namespace

std::optional<std::string_view> RelationWords(int number)
{
    if (const auto relation = RelationNumbered(number))
        return relation->words;
    return std::nullopt;
}

std::optional<std::string_view> RelationSymbol(int number)
{
    if (const auto relation = RelationNumbered(number))
        return relation->symbol;
    return std::nullopt;
}

std::string QuestionText(std::string_view variable, std::string_view words, int number)
{
    std::string text = "If ";
    text.append(variable).append(" is ").append(words).append(" ").append(std::to_string(number));
    return text;
}

std::string AnswerText(std::string_view variable, std::string_view symbol, int number)
{
    std::string text(variable);
    text.append(" ").append(symbol).append(" ").append(std::to_string(number));
    return text;
}

std::mt19937 ClockSeededRandom()
{
    const auto ticks = static_cast<std::uint64_t>(
            std::chrono::high_resolution_clock::now().time_since_epoch().count());
    // Both halves of the 64-bit tick count go in, since seed_seq keeps only 32 bits of each value.
    std::seed_seq seed{ static_cast<std::uint32_t>(ticks),
                        static_cast<std::uint32_t>(ticks >> 32) };
    return std::mt19937(seed);
}

} // namespace quiz
