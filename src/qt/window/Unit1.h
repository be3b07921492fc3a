// SPDX-License-Identifier: MIT
#pragma once

#include "drill/FrontEnd.h"
#include "drill/QuizForm.h"
#include "report/ResultReport.h"

#include <QWidget>

#include <memory>

class QCloseEvent;
class QContextMenuEvent;
class QKeyEvent;
class QShowEvent;

namespace printing {
class PrintQueue;
}

namespace Ui {
class TForm1;
}

// The program's one window. In its quiz phase it shows a question and takes the pupil's answer
// between the words "IF" and "then"; after the last answer it shows the result report with the
// buttons to print it and to leave. Its popup menu recalls the instructions or ends the program.
// The rules of all that are drill::QuizForm's; the window gives it Qt's widgets and dialogs
// (drill::FrontEnd), and adds what only Qt needs: the labels' sizes, the screen reader's view.
//
// When the pupil leaves, the window goes at once; reports still being handed over to the print
// system go on out of sight, and the program ends once each is handed over, or given up because
// the print system left it unanswered for the print queue's response limit.
class TForm1 : public QWidget, private drill::FrontEnd
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // The start-up dialogue: greets the pupil, asks for the name and the number of questions,
    // shows the instructions, then prepares the report and the quiz and shows question 1.
    // Called once, after construction and before the window is first shown.
    void FormCreate();

    // Stops every print at once, for a program that has to end now: a report not yet handed over
    // whole is given up, and nothing is told of it. The window goes on as before: a report asked
    // for afterwards is printed as usual.
    void StopPrinting();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Edit1KeyDown(const QKeyEvent &event);
    void Button2Click();
    void Button1Click();
    void Help1Click();
    void Close1Click();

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

    QWidget *Widget(drill::Control control) const;
    void ShowResultPhase();
    void DescribeAnswerField();

    void Leave();
    void PrintFailed(const QString &message);
    void PrintHandedOver(const QString &printer);
    void PrintPasswordWanted(const QString &server, const QString &user);
    void PrintsDone();

    const std::unique_ptr<Ui::TForm1> m_ui;
    report::ResultReport m_report;
    drill::QuizForm m_rules;
    const std::unique_ptr<printing::PrintQueue> m_printQueue;
    bool m_left = false;
};
