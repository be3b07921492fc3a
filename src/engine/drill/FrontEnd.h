// SPDX-License-Identifier: MIT
#pragma once

#include "drill/Phases.h"

#include <string>

namespace quiz {
struct Assessment;
}

namespace drill {

// What the window's rules need of a front-end: its dialogs, the controls of its window, the
// result report in it, printing and leaving. Each front-end's window gives them in its toolkit.
// Texts are UTF-8, and every one of them is shown as plain text.
class FrontEnd
{
public:
    virtual ~FrontEnd() = default;

    // A modal box captioned with the application's title, with the text and an "OK" button.
    virtual void ShowMessage(const std::string &text) = 0;
    // A modal box asking for one line of text, filled with `defaultText`: gives the text on "OK",
    // and `defaultText` on "Cancel" or when the box is closed.
    virtual std::string InputBox(const std::string &caption, const std::string &prompt,
                                 const std::string &defaultText) = 0;
    // A modal Yes/No question captioned "Confirm"; true only for Yes.
    virtual bool Confirm(const std::string &question) = 0;
    // An error the program cannot handle itself, with an error icon.
    virtual void ShowErrorReport(const std::string &message) = 0;

    virtual void SetVisible(Control control, bool visible) = 0;
    // A label's or the panel's caption.
    virtual void SetCaption(Control control, const std::string &text) = 0;
    // The text in the answer field, Edit1, as typed.
    virtual std::string AnswerText() const = 0;
    virtual void ClearAnswer() = 0;

    // The result report in RichEdit1 (reportlines gives its lines and their formats).
    virtual void StartReport(const std::string &name) = 0;
    virtual void AddResultLine(const quiz::Assessment &assessment) = 0;
    virtual void AddFinalScore(int score, int questionCount) = 0;
    // Queues one print of the whole report as it is now, without waiting for it.
    virtual void PrintReport() = 0;

    // Ends the program: the window goes at once.
    virtual void Terminate() = 0;
};

} // namespace drill
