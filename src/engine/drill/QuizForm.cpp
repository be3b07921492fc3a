// SPDX-License-Identifier: MIT
#include "drill/QuizForm.h"

#include "convert/IntegerConversion.h"
#include "drill/FrontEnd.h"
#include "drill/Texts.h"

#include <string>

namespace drill {

namespace {

std::string Text(std::string_view text)
{
    return std::string(text);
}

// The letter after the "&" of a caption, as a key code (upper case).
int AccessKey(std::string_view caption)
{
    const std::size_t mark = caption.find('&');
    const char letter = caption.at(mark + 1);
    return letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter;
}

} // namespace

void QuizForm::FormCreate()
{
    m_frontEnd.ShowMessage(Text(WelcomeText));
    m_frontEnd.SetVisible(Control::Button1, false);
    m_frontEnd.SetVisible(Control::Button2, false);
    std::mt19937 random = quiz::ClockSeededRandom();
    const std::string name = m_frontEnd.InputBox(Text(ApplicationTitle), Text(NamePrompt), {});
    const int count = AskQuestionCount();
    m_frontEnd.ShowMessage(Text(InstructionsText));
    m_frontEnd.StartReport(name);
    m_frontEnd.SetVisible(Control::RichEdit1, false);
    m_quiz.Open(count, random);
    m_frontEnd.SetCaption(Control::Panel1, std::string(m_quiz.CurrentQuestion()));
}

// Asks until the pupil gives a count a quiz can be opened with: a text that is no integer gets
// the error report, an integer out of range a message, and either is asked for again.
int QuizForm::AskQuestionCount()
{
    const std::string outOfRange = "Please enter a number of questions from 1 to "
            + std::to_string(quiz::MaxQuestions) + ".";
    for (;;) {
        const std::string text = m_frontEnd.InputBox(Text(ApplicationTitle), Text(CountPrompt),
                                                     Text(DefaultQuestionCount));
        int count = 0;
        try {
            count = convert::TextToInt32(text);
        } catch (const convert::ConversionError &error) {
            m_frontEnd.ShowErrorReport(error.what());
            continue;
        }
        if (quiz::IsValidQuestionCount(count))
            return count;
        m_frontEnd.ShowMessage(outOfRange);
    }
}

AnswerOutcome QuizForm::Edit1KeyDown(const KeyPress &press)
{
    // The presses a held key repeats are no answers: a pupil who holds Enter a moment too long
    // would otherwise answer the next questions with nothing.
    if (m_heldKeys.IsRepeat(press.Key, press.MarkedAsRepeat) || !press.Enter
        || m_phase != Phase::Quiz)
        return AnswerOutcome::NoAnswer;
    const quiz::Assessment assessment = m_quiz.AssessAnswer(m_frontEnd.AnswerText());
    m_frontEnd.SetCaption(Control::Label4,
                          "Remaining questions: " + std::to_string(assessment.Remaining));
    m_frontEnd.SetCaption(Control::Label5,
                          "Score: " + std::to_string(assessment.Score) + " out of "
                                  + std::to_string(assessment.QuestionCount));
    m_frontEnd.AddResultLine(assessment);
    m_frontEnd.ClearAnswer();
    m_frontEnd.SetCaption(Control::Panel1, std::string(m_quiz.CurrentQuestion()));
    if (!m_quiz.IsFinished())
        return AnswerOutcome::NextQuestion;
    ShowResultPhase();
    return AnswerOutcome::Finished;
}

std::optional<Control> QuizForm::WindowKeyDown(const KeyPress &press)
{
    if (m_phase != Phase::Result || press.CommandModifier)
        return std::nullopt;
    std::optional<Control> button;
    if (press.Key == AccessKey(Button1Caption))
        button = Control::Button1;
    else if (press.Key == AccessKey(Button2Caption))
        button = Control::Button2;
    // A held P or C presses its button once.
    if (!button || m_heldKeys.IsRepeat(press.Key, press.MarkedAsRepeat))
        return std::nullopt;
    return button;
}

void QuizForm::Button1Click()
{
    m_frontEnd.PrintReport();
}

void QuizForm::Button2Click()
{
    m_frontEnd.ShowMessage(Text(PublisherNotice));
    m_frontEnd.Terminate();
}

void QuizForm::Help1Click()
{
    m_frontEnd.ShowMessage(Text(InstructionsText));
}

void QuizForm::Close1Click()
{
    if (m_frontEnd.Confirm(Text(ExitQuestion)))
        m_frontEnd.Terminate();
}

// The quiz's controls go, the report gets its final score, and the report and its buttons show.
void QuizForm::ShowResultPhase()
{
    for (const Control control : Controls) {
        if (ShowsIn(control, Phase::Quiz) && !ShowsIn(control, Phase::Result))
            m_frontEnd.SetVisible(control, false);
    }
    m_frontEnd.AddFinalScore(m_quiz.Score(), m_quiz.QuestionCount());
    for (const Control control : Controls) {
        if (ShowsIn(control, Phase::Result) && !ShowsIn(control, Phase::Quiz))
            m_frontEnd.SetVisible(control, true);
    }
    m_phase = Phase::Result;
}

} // namespace drill
