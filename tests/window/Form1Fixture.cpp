// SPDX-License-Identifier: MIT
#include "Form1Fixture.h"

#include "quiz/QuestionGenerator.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QtTest/QTest>

using namespace Qt::StringLiterals;
using namespace testsupport;

namespace windowtest {

int RunInEventLoop(const std::function<void()> &action, std::chrono::milliseconds waitForExit)
{
    // Both timers are tied to this object. If the action ends the loop early, the exit timer may
    // still be pending, and destroying the object on return cancels it, so it cannot end a later
    // event loop.
    QObject scope;
    // The action is queued rather than called directly, because an exit requested before exec() is
    // running would have no effect. The wait starts only once the action has returned.
    QTimer::singleShot(0, &scope, [&] {
        action();
        QTimer::singleShot(waitForExit, &scope, [] { QCoreApplication::exit(StillRunning); });
    });
    return QCoreApplication::exec();
}

QString CorrectAnswer(const QString &question)
{
    // "If iAge is greater than or equal to 57" gives the captures "iAge", "greater than or equal
    // to" and "57", from which the answer "iAge >= 57" is built.
    static const QRegularExpression form(u"^If (\\w+) is (.+) (\\d+)$"_s);
    const QRegularExpressionMatch match = form.match(question);
    EXPECT_TRUE(match.hasMatch()) << question.toStdString();
    // Relations are numbered from 1. The words are compared whole, so "greater than" is not taken
    // for "greater than or equal to".
    for (int relation = 1; relation <= quiz::RelationCount; ++relation) {
        if (QString::fromUtf8(*quiz::RelationWords(relation)) == match.captured(2))
            return u"%1 %2 %3"_s.arg(match.captured(1),
                                     QString::fromUtf8(*quiz::RelationSymbol(relation)),
                                     match.captured(3));
    }
    ADD_FAILURE() << "No relation in " << question.toStdString();
    return {};
}

QLineEdit *Form1Test::Edit1() const
{
    return Find<QLineEdit>(u"Edit1"_s);
}

QLabel *Form1Test::Label(const QString &name) const
{
    return Find<QLabel>(name);
}

QString Form1Test::Text(const QString &label) const
{
    return Label(label)->text();
}

QString Form1Test::Question() const
{
    return Text(u"Panel1"_s);
}

QPushButton *Form1Test::Button(const QString &name) const
{
    return Find<QPushButton>(name);
}

QMenu *Form1Test::PopupMenu1() const
{
    return Find<QMenu>(u"PopupMenu1"_s);
}

std::vector<SeenDialog> Form1Test::RunFormCreate(std::vector<Answer> answers)
{
    // The answers must be in place before FormCreate, which does not return until its modal
    // dialogs are closed. An answer left unused fails the test.
    ModalDialogAnswers dialogs(std::move(answers));
    form.FormCreate();
    EXPECT_TRUE(dialogs.AllUsed());
    return dialogs.Seen();
}

void Form1Test::Start(int count)
{
    RunFormCreate({ Press(Qt::Key_Return), Type(u"Ann Smith"_s), Type(QString::number(count)),
                    Press(Qt::Key_Return) });
    Show();
}

void Form1Test::Show()
{
    form.show();
    // Key presses go to the focused widget, and there is none until the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
}

void Form1Test::Enter(const QString &answer)
{
    QLineEdit *edit = Edit1();
    // Typed keys add to what the field holds, so it is emptied first. An empty answer sends only
    // the Enter key.
    edit->clear();
    QTest::keyClicks(edit, answer);
    QTest::keyClick(edit, Qt::Key_Return);
}

void Form1Test::EnterCorrectAnswer()
{
    Enter(CorrectAnswer(Question()));
}

void Form1Test::FinishQuiz()
{
    // The quiz is over when the answer field disappears, so the number of questions need not be
    // known. Every question still open gets a blank answer. The window must be showing, or the
    // loop ends at once.
    while (Edit1()->isVisible())
        Enter(QString());
}

void Form1Test::ActivateAgain()
{
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
}

void Form1Test::PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers, bool autoRepeat)
{
    QWidget *focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    if (!autoRepeat) {
        QTest::keyClick(focused, key, modifiers);
        return;
    }
    // keyClick would also release the key and cannot mark a press as a repeat, so the event is
    // built by hand, with the text a plain letter key would give: "a" for Key_A.
    QKeyEvent event(QEvent::KeyPress, key, modifiers, QKeySequence(key).toString().toLower(), true);
    QApplication::sendEvent(focused, &event);
}

QStringList Form1Test::ReportLines() const
{
    const QTextDocument *report = Find<QTextEdit>(u"RichEdit1"_s)->document();
    QStringList lines;
    for (QTextBlock block = report->begin(); block.isValid(); block = block.next())
        lines.append(block.text());
    return lines;
}

QStringList Form1Test::VisibleControls() const
{
    QStringList visible;
    for (const QString &name : QuizControls + ResultControls) {
        // isVisibleTo also works while the form itself is not shown. Label5 is in both lists,
        // hence the check for duplicates.
        if (Find(name)->isVisibleTo(&form) && !visible.contains(name))
            visible.append(name);
    }
    visible.sort();
    return visible;
}

void Form1Test::RightClick(QWidget *control)
{
    const QPoint place =
            control == &form ? QPoint(4, 4) : control->mapTo(&form, control->rect().center());
    // The click goes to the native window at a point in the form's coordinates, so Qt itself finds
    // the widget under it, as with a real mouse.
    QTest::mouseClick(form.windowHandle(), Qt::RightButton, {}, place);
}

void Form1Test::PickFromPopupMenu(QWidget *control, Qt::Key accessKey)
{
    RightClick(control);
    ASSERT_EQ(QApplication::activePopupWidget(), PopupMenu1());
    QTest::keyClick(PopupMenu1(), accessKey);
}

} // namespace windowtest
