// SPDX-License-Identifier: MIT
#pragma once

#include "ModalAnswers.h"
#include "drill/Phases.h"
#include "win32/Unit1.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace win32test {

// The application's title, the caption of its message boxes.
inline const std::wstring Title = L"IF Statement Quiz";

// The answer a pupil who knows the relations gives to a question in the panel.
std::wstring CorrectAnswer(const std::wstring &question);

// A real TForm1 for each test, on the desktop the tests run on, and what a pupil does with it:
// keys are posted to the window that has the keyboard and go through the program's own message
// handling (win32::DeliverMessage), as they do in the program.
class Form1Test : public testing::Test
{
protected:
    ~Form1Test() override;

    HWND Window(drill::Control control) const;
    std::wstring Text(drill::Control control) const;
    std::wstring Question() const { return Text(drill::Control::Panel1); }
    bool IsShown(drill::Control control) const;
    std::vector<drill::Control> VisibleControls() const;

    // Runs the start-up dialogue with these answers to its dialogs, in order.
    std::vector<SeenDialog> RunFormCreate(std::vector<Answer> answers);
    // Starts a quiz of `count` questions for Ann Smith and shows the window.
    void Start(int count);

    // Types the answer into the field (over what it holds) and presses Enter.
    void Enter(const std::wstring &answer);
    void EnterCorrectAnswer() { Enter(CorrectAnswer(Question())); }
    void FinishQuiz();

    // A key going down on the window that has the keyboard, with Shift, Ctrl or Alt held (as
    // VK_SHIFT...) and marked as repeated by a held key when told; then let go, unless told.
    void KeyDown(WPARAM key, std::vector<BYTE> held = {}, bool repeated = false);
    void KeyUp(WPARAM key);
    void PressKey(WPARAM key, std::vector<BYTE> held = {});
    void TypeCharacters(HWND window, const std::wstring &text);
    // A right-click at the middle of the control, or of the window itself, whose menu `answers`
    // is there to answer; made again, three times at the most, while `answers` has seen nothing.
    // Wine may close a menu before anyone sees it when the X server's news of a dialog that has
    // just gone comes late (seen once in a whole run on a busy machine); a pupil clicks again.
    void RightClick(HWND window, const ModalAnswers &answers);

    // Hands on every message waiting for the window's thread, as the program's message loop does,
    // until the program is asked to end. Gives the exit code once it has been.
    std::optional<int> ProcessMessages();

    // The report's lines as its control shows them.
    std::vector<std::wstring> ReportLines() const;

    Form1Test();

private:
    // The program's title and its controls' libraries, before the first window is made.
    const bool m_applicationReady;
    std::optional<int> m_exitCode;

protected:
    TForm1 form;
};

} // namespace win32test
