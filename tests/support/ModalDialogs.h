// SPDX-License-Identifier: MIT
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <vector>

class QWidget;

namespace testsupport {

// What a test saw of one modal dialog when it appeared.
struct SeenDialog
{
    QString title;
    QString text; // the message, the prompt of an input box, or another dialog's first label
    QString fieldText; // an input box's field, or another dialog's first field
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons; // their captions, from left to right
    QStringList otherWindows; // the titles of the other windows then visible
};

// Answers one dialog, as a user would.
using Answer = std::function<void(QWidget &dialog)>;

// Presses a key in the dialog: sent to its focused control.
Answer Press(Qt::Key key);

// Types `text` over the selected text of the focused field, then presses `key`.
Answer Type(const QString &text, Qt::Key key = Qt::Key_Return);

// Types `user` over the user name of a password box (dialogs/PasswordBox.h), then `password`,
// each field reached by its access key, then presses Enter.
Answer TypeLogin(const QString &user, const QString &password);

// Closes the dialog by its title bar.
Answer CloseByTitleBar();

// Answers the modal dialogs opened by the code under test, one answer per dialog, in order, and
// records what each showed. Arm it before the call that opens them. A dialog beyond the answers
// fails the test and ends the test program at once (each test runs in a program of its own).
class ModalDialogAnswers : public QObject
{
public:
    explicit ModalDialogAnswers(std::vector<Answer> answers);

    const std::vector<SeenDialog> &Seen() const { return m_seen; }
    bool AllUsed() const { return m_next == m_answers.size(); }

private:
    void AnswerActiveDialog();

    std::vector<Answer> m_answers;
    std::size_t m_next = 0;
    std::vector<SeenDialog> m_seen;
    QTimer m_poll;
};

} // namespace testsupport
