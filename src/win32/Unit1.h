// SPDX-License-Identifier: MIT
#pragma once

#include "drill/FrontEnd.h"
#include "drill/QuizForm.h"
#include "win32/FormFonts.h"
#include "win32/PrintQueue.h"
#include "win32/ResultReport.h"

#include <windows.h>

#include <memory>

// The program's one window, on Win32. In its quiz phase it shows a question and takes the pupil's
// answer between the words "IF" and "then"; after the last answer it shows the result report with
// the buttons to print it and to leave. Its popup menu recalls the instructions or ends the
// program. The rules of all that are drill::QuizForm's; the window gives it Win32's controls and
// dialogs (drill::FrontEnd), and adds what only Win32 needs: the layout at the screen's dots per
// inch, the labels' sizes, the keyboard's way through the window, the screen reader's view.
class TForm1 : private drill::FrontEnd
{
public:
    // Makes the window with its controls, hidden, centred on the primary screen's work area.
    TForm1();
    ~TForm1() override;
    TForm1(const TForm1 &) = delete;
    TForm1 &operator=(const TForm1 &) = delete;

    HWND Handle() const { return m_window; }

    // The start-up dialogue: greets the pupil, asks for the name and the number of questions,
    // shows the instructions, then prepares the report and the quiz and shows question 1.
    // Called once, after construction and before the window is first shown.
    void FormCreate();

    // Shows the window, with the keyboard on its first control.
    void Show();

    // Takes a message from the program's message loop before it is dispatched, for the keys that
    // act on the whole window (F1; P and C in the result phase) and the keyboard's way through
    // the controls (Tab). Gives true when the message has been dealt with.
    bool PreTranslateMessage(MSG &message);

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    static LRESULT CALLBACK Edit1Procedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT_PTR subclass, DWORD_PTR form);
    static LRESULT CALLBACK ReportProcedure(HWND report, UINT message, WPARAM wParam, LPARAM lParam,
                                            UINT_PTR subclass, DWORD_PTR form);
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    void Edit1KeyDown(WPARAM key, LPARAM flags);
    void Button1Click();
    void Button2Click();
    void Help1Click();
    void Close1Click();
    void OpenContextMenu(HWND control);
    void ShowPopupMenu(LPARAM screenPoint);

    // drill::FrontEnd
    void ShowMessage(const std::string &text) override;
    std::string InputBox(const std::string &caption, const std::string &prompt,
                         const std::string &defaultText) override;
    bool Confirm(const std::string &question) override;
    void ShowErrorReport(const std::string &message) override;
    void SetVisible(drill::Control control, bool visible) override;
    void SetCaption(drill::Control control, const std::string &text) override;
    std::string AnswerText() const override;
    void ClearAnswer() override;
    void StartReport(const std::string &name) override;
    void AddResultLine(const quiz::Assessment &assessment) override;
    void AddFinalScore(int score, int questionCount) override;
    void PrintReport() override;
    void Terminate() override;

    HWND ControlWindow(drill::Control control) const;
    HWND DialogOwner() const;
    void CreateControls();
    void LayOut();
    void PlaceLabel(drill::Control label);
    void DrawPanel(const DRAWITEMSTRUCT &item) const;
    void ShowResultPhase();
    void TakePrintEvents();
    void DescribeAnswerField();

    HWND m_window = nullptr;
    UINT m_dpi = USER_DEFAULT_SCREEN_DPI;
    std::unique_ptr<win32::FormFonts> m_fonts;
    HMENU m_popupMenu = nullptr;
    // The control that had the keyboard when another window took it, to have it again.
    HWND m_focused = nullptr;
    win32::ResultReport m_report{ nullptr };
    drill::QuizForm m_rules{ *this };
    std::unique_ptr<win32::PrintQueue> m_printing;
    // The pupil has left: the window is hidden, and the program ends once no print is being
    // handed over any more.
    bool m_left = false;
};
