// SPDX-License-Identifier: MIT
#pragma once

#include "quiz/QuestionGenerator.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quiz {

// A request the quiz cannot carry out: a program fault, never the pupil's.
class QuizError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A quiz holds at most this many questions.
inline constexpr int MaxQuestions = 100;

// True for a count a quiz can be opened with: 1 to MaxQuestions.
bool IsValidQuestionCount(int count);

inline constexpr std::string_view CorrectText = "CORRECT";
inline constexpr std::string_view IncorrectText = "INCORRECT";

// The outcome of one answer, as the labels and the result report need it.
struct Assessment
{
    int QuestionNo = 0;
    std::string Question;
    std::string Typed; // as the pupil typed it, spaces included
    bool Correct = false;
    int Remaining = 0;
    int Score = 0;
    int QuestionCount = 0;
    bool Finished = false;

    std::string_view VerdictText() const { return Correct ? CorrectText : IncorrectText; }
};

// The text with every space character (code 32) removed; all else stays as it is.
std::string RemoveSpaces(std::string_view text);

// The one quiz of a run: its questions, which one is being asked, and the score.
class QuizState
{
public:
    // Starts the quiz afresh with `count` new questions. The count must be valid
    // (IsValidQuestionCount); any other is refused with QuizError.
    template <std::uniform_random_bit_generator Random>
    void Open(int count, Random &random)
    {
        CheckQuestionCount(count);
        m_score = 0;
        m_questionNo = 1;
        m_questionCount = count;
        auto list = GenerateQuestions(count, random);
        m_questions = std::move(list.Questions);
        m_answers = std::move(list.Answers);
    }

    // The question being asked, or an empty text once the quiz is finished.
    std::string_view CurrentQuestion() const;
    bool IsFinished() const { return m_questionNo > m_questionCount; }

    // Assesses the answer to the current question and moves on to the next one. Refused once
    // the quiz is finished.
    Assessment AssessAnswer(std::string_view typed);

    const std::vector<std::string> &Questions() const { return m_questions; }
    const std::vector<std::string> &Answers() const { return m_answers; }
    int QuestionNo() const { return m_questionNo; }
    int QuestionCount() const { return m_questionCount; }
    int Score() const { return m_score; }

private:
    static void CheckQuestionCount(int count);

    std::vector<std::string> m_questions;
    std::vector<std::string> m_answers;
    int m_questionNo = 1;
    int m_questionCount = 0;
    int m_score = 0;
};

} // namespace quiz
