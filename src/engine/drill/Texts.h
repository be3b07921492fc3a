// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

// The texts the window's rules show the pupil. UTF-8; a line feed starts a new line.
namespace drill {

// The program's name: the caption of its message boxes, input boxes and error reports.
inline constexpr std::string_view ApplicationTitle = "IF Statement Quiz";

inline constexpr std::string_view WelcomeText =
        "Welcome to Lessonbay's \n        IF Statement Quiz";

inline constexpr std::string_view InstructionsText =
        "Enter the variables exactly as they appear in the question;\n"
        "use single spaces between the variables, operators and values.\n"
        "Press ENTER after every answer. Read and answer carefully as\n"
        "you cannot go back to the previous questions again.";

inline constexpr std::string_view NamePrompt = "Enter your name and surname:";
inline constexpr std::string_view CountPrompt = "Number of questions:";
inline constexpr std::string_view DefaultQuestionCount = "10";

inline constexpr std::string_view ExitQuestion = "Are you sure you want to exit?";
inline constexpr std::string_view PublisherNotice =
        "Thank you for using Lessonbay's IF Statement Quiz.";

// The captions of the result phase's buttons; the letter after "&" is the access key.
inline constexpr std::string_view Button1Caption = "&Print result";
inline constexpr std::string_view Button2Caption = "&Close";

// What the error report says of an error: its message, with a full stop after it unless it ends
// with one.
inline std::string ErrorReportText(std::string_view message)
{
    std::string text(message);
    if (!text.ends_with('.'))
        text.push_back('.');
    return text;
}

} // namespace drill
