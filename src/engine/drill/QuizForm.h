// SPDX-License-Identifier: MIT
#pragma once

#include "drill/HeldKeys.h"
#include "drill/Phases.h"
#include "quiz/QuizState.h"

#include <optional>

namespace drill {

class FrontEnd;

// A key going down, as the front-end's toolkit gives it.
struct KeyPress
{
    int Key = 0; // the toolkit's code; a letter's is its upper-case ASCII code
    bool Enter = false; // Enter, on the main keyboard or on the keypad
    bool MarkedAsRepeat = false; // the toolkit marks it as repeated by a held key
    bool CommandModifier = false; // with Ctrl, Alt or the system key (not Shift)
};

// What an answer did to the quiz.
enum class AnswerOutcome { NoAnswer, NextQuestion, Finished };

// The window's behaviour, free of a toolkit: each front-end's TForm1 hands its handlers to it,
// and it works the window through the front-end. It holds the quiz of the run.
class QuizForm
{
public:
    explicit QuizForm(FrontEnd &frontEnd) : m_frontEnd(frontEnd) { }

    // The start-up dialogue, before the window first shows: greets the pupil, asks for the name
    // and the number of questions (again until it is a count from 1 to quiz::MaxQuestions; a
    // text that is no integer gets the error report, Cancel gives the default), shows the
    // instructions, then starts the report and the quiz and puts question 1 in the panel.
    void FormCreate();

    // A key going down in the answer field. Enter assesses the field's text as the answer to the
    // current question, unless it only repeats a held Enter: the labels, the report and the panel
    // follow, and after the last answer the window goes over to the result phase.
    AnswerOutcome Edit1KeyDown(const KeyPress &press);

    // A key going down where no control takes it. In the result phase a plain letter presses the
    // button whose access key it is, once however long it is held: gives that button.
    std::optional<Control> WindowKeyDown(const KeyPress &press);

    // A key let go, in the window or in any of its controls.
    void KeyUp(int key) { m_heldKeys.Released(key); }
    // The window lost the keyboard: keys let go meanwhile are let go elsewhere.
    void KeyboardLost() { m_heldKeys.Forget(); }

    void Button1Click(); // prints the report
    void Button2Click(); // the publisher's notice, then leaves without asking
    void Help1Click(); // the instructions again
    void Close1Click(); // leaves once the pupil confirms

    Phase CurrentPhase() const { return m_phase; }
    const quiz::QuizState &Quiz() const { return m_quiz; }

private:
    int AskQuestionCount();
    void ShowResultPhase();

    FrontEnd &m_frontEnd;
    quiz::QuizState m_quiz;
    HeldKeys m_heldKeys;
    Phase m_phase = Phase::Quiz;
};

} // namespace drill
