// SPDX-License-Identifier: MIT
#pragma once

#include "support/ModalDialogs.h"
#include "window/Unit1.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

// What the window's tests share: a fresh window for each test, and what a pupil does with it.
namespace windowtest {

using namespace std::chrono_literals;

// The application's title, the caption of its message boxes.
inline const QString Title = QStringLiteral("IF Statement Quiz");

inline const QStringList QuizControls{ QStringLiteral("Label1"), QStringLiteral("Label2"),
                                       QStringLiteral("Label3"), QStringLiteral("Label4"),
                                       QStringLiteral("Label5"), QStringLiteral("Panel1"),
                                       QStringLiteral("Edit1") };
inline const QStringList ResultControls{ QStringLiteral("Label5"), QStringLiteral("RichEdit1"),
                                         QStringLiteral("Button1"), QStringLiteral("Button2") };

// The exit code of an event loop that the program did not end.
constexpr int StillRunning = 42;

// Runs `action` in the application's event loop, where the program runs its handlers, and gives
// the code the loop ended with: the program's exit code if it was ended within `waitForExit`
// after the action, StillRunning if not.
int RunInEventLoop(const std::function<void()> &action,
                   std::chrono::milliseconds waitForExit = 0ms);

// The answer a pupil who knows the relations gives to a question in the panel.
QString CorrectAnswer(const QString &question);

class Form1Test : public testing::Test
{
protected:
    template <typename Control = QWidget>
    Control *Find(const QString &name) const
    {
        auto *control = form.findChild<Control *>(name);
        EXPECT_NE(control, nullptr) << name.toStdString();
        return control;
    }

    QLineEdit *Edit1() const;
    QLabel *Label(const QString &name) const;
    QString Text(const QString &label) const;
    QString Question() const;
    QPushButton *Button(const QString &name) const;
    QMenu *PopupMenu1() const;

    // Runs the start-up dialogue with these answers to its dialogs, in order.
    std::vector<testsupport::SeenDialog> RunFormCreate(std::vector<testsupport::Answer> answers);

    // Starts a quiz of `count` questions for Ann Smith and shows the window.
    void Start(int count);
    void Show();

    // Types the answer into the field and presses Enter.
    void Enter(const QString &answer);
    void EnterCorrectAnswer();
    void FinishQuiz();

    // A window manager gives the window back its activation when a dialog over it closes; the
    // offscreen platform leaves that to the test.
    void ActivateAgain();

    // A key pressed and let go on the focused widget; or one press that a held key repeats.
    void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                  bool autoRepeat = false);

    QStringList ReportLines() const;
    QStringList VisibleControls() const;

    // A right-click on the control, at its centre; on the window itself, near its corner.
    void RightClick(QWidget *control);

    // Picks a command of the popup menu by its access key.
    void PickFromPopupMenu(QWidget *control, Qt::Key accessKey);

    TForm1 form;
};

} // namespace windowtest
