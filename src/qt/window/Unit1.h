// SPDX-License-Identifier: MIT
#pragma once

#include "quiz/QuizState.h"
#include "report/ResultReport.h"
#include "window/KeyRepeats.h"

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
//
// When the pupil leaves, the window goes at once; reports still being handed over to the print
// system go on out of sight, and the program ends once each is handed over, or given up because
// the print system left it unanswered for the print queue's response limit.
class TForm1 : public QWidget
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

    void ShowResultPhase();
    void ShowCurrentQuestion();
    void DescribeAnswerField();

    void Leave();
    void PrintFailed(const QString &message);
    void PrintHandedOver(const QString &printer);
    void PrintPasswordWanted(const QString &server, const QString &user);
    void PrintsDone();

    const std::unique_ptr<Ui::TForm1> m_ui;
    report::ResultReport m_report;
    quiz::QuizState m_quiz;
    window::KeyRepeats m_keyRepeats;
    const std::unique_ptr<printing::PrintQueue> m_printQueue;
    bool m_left = false;
};
