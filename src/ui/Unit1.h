// SPDX-License-Identifier: MIT
#pragma once

#include "printing/Printer.h"
#include "quiz/QuizState.h"
#include "report/ResultReport.h"

#include <QWidget>

#include <memory>

class QContextMenuEvent;
class QKeyEvent;

namespace Ui {
class TForm1;
}

// The program's one window. In its quiz phase it shows a question and takes the pupil's answer
// between the words "IF" and "then"; after the last answer it shows the result report with the
// buttons to print it and to leave. Its popup menu recalls the instructions or ends the program.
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Edit1KeyDown(const QKeyEvent &event);
    void Button2Click();
    void Button1Click();
    void Help1Click();
    void Close1Click();

    void ShowResultPhase();
    void ShowCurrentQuestion();
    void DescribeAnswerField();

    const std::unique_ptr<Ui::TForm1> m_ui;
    report::ResultReport m_report;
    quiz::QuizState m_quiz;
    printing::Printer m_printer;
};
