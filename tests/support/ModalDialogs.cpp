// SPDX-License-Identifier: MIT
#include "ModalDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace testsupport {

namespace {

// Drives modal dialogs from inside their own event loops, while the code that opened them is
// blocked. A timer looks for the active modal dialog, records what it shows, and hands it to the
// next answer in the list. The answers are closures built beforehand that send key events or close
// the dialog, and they look up the focused control only when they run. This property marks a
// dialog that has had its answer, so that a later tick passes it over.
constexpr auto AnsweredProperty = "answeredByTest";

// Falls back to the dialog itself when nothing has the focus or the focus is in another window, so
// a key still reaches the dialog.
QWidget &FocusedControl(QWidget &dialog)
{
    QWidget *focused = QApplication::focusWidget();
    return focused && focused->window() == &dialog ? *focused : dialog;
}

QStringList ButtonCaptions(const QWidget &dialog)
{
    // The search goes through nested containers and also finds hidden buttons, which a user would
    // not see.
    QList<QAbstractButton *> buttons = dialog.findChildren<QAbstractButton *>();
    buttons.removeIf([](const QAbstractButton *button) { return !button->isVisible(); });
    // Positions are mapped to the dialog because buttons in different containers have coordinates
    // that cannot be compared directly.
    std::sort(buttons.begin(), buttons.end(), [&](const QWidget *left, const QWidget *right) {
        return left->mapTo(&dialog, QPoint()).x() < right->mapTo(&dialog, QPoint()).x();
    });
    QStringList captions;
    // The captions keep their access key marker, as in "&OK".
    for (const QAbstractButton *button : buttons)
        captions.append(button->text());
    return captions;
}

SeenDialog Describe(QWidget &dialog)
{
    SeenDialog seen;
    seen.title = dialog.windowTitle();
    // The known dialog classes come first, since they are asked through their own properties and
    // not through their child widgets.
    if (const auto *box = qobject_cast<QMessageBox *>(&dialog)) {
        seen.text = box->text();
        seen.icon = box->icon();
    } else if (const auto *input = qobject_cast<QInputDialog *>(&dialog)) {
        seen.text = input->labelText();
        seen.fieldText = input->textValue();
    } else {
        // A dialog of the program's own: its first label, and its first field.
        if (const auto *label = dialog.findChild<QLabel *>())
            seen.text = label->text();
        if (const auto *field = dialog.findChild<QLineEdit *>())
            seen.fieldText = field->text();
    }
    seen.buttons = ButtonCaptions(dialog);
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        if (window != &dialog && window->isVisible())
            seen.otherWindows.append(window->windowTitle());
    }
    return seen;
}

} // namespace

Answer Press(Qt::Key key)
{
    return [key](QWidget &dialog) { QTest::keyClick(&FocusedControl(dialog), key); };
}

Answer Type(const QString &text, Qt::Key key)
{
    return [text, key](QWidget &dialog) {
        QWidget &field = FocusedControl(dialog);
        // Typing nothing would leave the selected text in place, so an empty text deletes the
        // selection instead.
        if (text.isEmpty())
            QTest::keyClick(&field, Qt::Key_Delete);
        else
            QTest::keyClicks(&field, text);
        QTest::keyClick(&field, key);
    };
}

Answer TypeLogin(const QString &user, const QString &password)
{
    return [user, password](QWidget &dialog) {
        QTest::keyClick(&dialog, Qt::Key_U, Qt::AltModifier);
        // The focus is looked up anew after each access key, because that key is what moves it.
        QWidget &userField = FocusedControl(dialog);
        // Selects the name already there, so that typing replaces it.
        QTest::keyClick(&userField, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&userField, user);
        QTest::keyClick(&dialog, Qt::Key_P, Qt::AltModifier);
        QWidget &passwordField = FocusedControl(dialog);
        QTest::keyClicks(&passwordField, password);
        QTest::keyClick(&passwordField, Qt::Key_Return);
    };
}

Answer CloseByTitleBar()
{
    // close() sends the dialog a close event, which it can handle or refuse as it would a user's.
    return [](QWidget &dialog) { dialog.close(); };
}

ModalDialogAnswers::ModalDialogAnswers(std::vector<Answer> answers) : m_answers(std::move(answers))
{
    m_poll.setInterval(10);
    connect(&m_poll, &QTimer::timeout, this, &ModalDialogAnswers::AnswerActiveDialog);
    m_poll.start();
}

void ModalDialogAnswers::AnswerActiveDialog()
{
    QWidget *dialog = QApplication::activeModalWidget();
    // Keys go by the focus, which a dialog has only once its window is active; until then each
    // tick returns and the next one looks again.
    if (!dialog || !dialog->isVisible() || !dialog->isActiveWindow()
        || dialog->property(AnsweredProperty).toBool())
        return;
    // Set before the answer runs: a dialog still open afterwards, say because it refused the
    // input, must not use up the answer meant for the next one. The mark stays on the object, so
    // one dialog object gets one answer.
    dialog->setProperty(AnsweredProperty, true);
    // Recorded first, as the answer may change or close the dialog.
    m_seen.push_back(Describe(*dialog));
    if (m_next == m_answers.size()) {
        // Closing it would let a dialogue that asks again until it is answered loop for ever:
        // the failed test ends its program here instead.
        ADD_FAILURE() << "Unexpected dialog \"" << m_seen.back().title.toStdString()
                      << "\": " << m_seen.back().text.toStdString();
        // _Exit does not flush the stdio buffers, so the failure message has to be pushed out
        // here.
        std::fflush(stdout);
        std::fputs("The test program ends at the first unexpected dialog.\n", stderr);
        std::_Exit(EXIT_FAILURE);
    }
    m_answers[m_next++](*dialog);
}

} // namespace testsupport
