// SPDX-License-Identifier: MIT
#include "quiz/QuizState.h"

#include <string>

namespace quiz {

// Runs a quiz one answer at a time: the question number, counted from 1, picks the current
// question and its expected answer, and passing the question count means the quiz is finished. A
// quiz not yet opened has number 1 and count 0, so it counts as finished too.
bool IsValidQuestionCount(int count)
{
    return count >= 1 && count <= MaxQuestions;
}

std::string RemoveSpaces(std::string_view text)
{
    std::string result(text);
    std::erase(result, ' ');
    return result;
}

void QuizState::CheckQuestionCount(int count)
{
    // Open calls this before it changes anything, so a refused count leaves the current quiz as it
    // was.
    if (!IsValidQuestionCount(count))
        throw QuizError("A quiz has from 1 to " + std::to_string(MaxQuestions) + " questions, not "
                        + std::to_string(count) + ".");
}

std::string_view QuizState::CurrentQuestion() const
{
    if (IsFinished())
        return {};
    return m_questions[static_cast<std::size_t>(m_questionNo - 1)];
}

Assessment QuizState::AssessAnswer(std::string_view typed)
{
    if (IsFinished())
        throw QuizError("The quiz is finished: there is no question left to answer.");
    const auto index = static_cast<std::size_t>(m_questionNo - 1);

    Assessment assessment;
    assessment.QuestionNo = m_questionNo;
    assessment.Question = m_questions[index];
    assessment.Typed = std::string(typed);
    assessment.Remaining = m_questionCount - m_questionNo;
    // For "iAge > 57", "iAge>57" is correct but "iage > 57" is not: spaces are ignored, case
    // counts.
    assessment.Correct = RemoveSpaces(typed) == RemoveSpaces(m_answers[index]);
    if (assessment.Correct)
        ++m_score;
    assessment.Score = m_score;
    assessment.QuestionCount = m_questionCount;

    // Moves on only after the fields above are filled; answering question 10 of 10 makes this 11,
    // so Finished becomes true.
    ++m_questionNo;
    assessment.Finished = IsFinished();
    return assessment;
}

} // namespace quiz
