// SPDX-License-Identifier: MIT
#include "dialogs/PasswordBox.h"

#include "dialogs/CharacterLimit.h"
#include "dialogs/ModalDialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace dialogs {

namespace {

// Counted in grapheme clusters by CharacterLimit, so an accented letter or an emoji takes one of
// the 255 places.
constexpr int MaxFieldLength = 255;

// A field of the box, named for a screen reader as its label reads.
QLineEdit *AddField(QDialog &box, QFormLayout &form, const QString &label, const QString &name)
{
    auto *field = new QLineEdit(&box);
    field->setAccessibleName(name);
    field->setValidator(new CharacterLimit(MaxFieldLength, field));
    // Given a text label, addRow makes the field its buddy: the letter after "&" becomes the
    // shortcut that moves the keyboard here.
    form.addRow(label, field);
    return field;
}

} // namespace

std::optional<Login> PasswordBox(const QString &caption, const QString &server, const QString &user)
{
    // Lives on the stack and owns the widgets made below, which go with it on return.
    QDialog box;
    box.setWindowTitle(caption);
    auto *form = new QFormLayout(&box);
    auto *question = new QLabel(
            u"The print server \"%1\" asks who is printing the report."_s.arg(server), &box);
    // The server's name is part of this text; as plain text, any markup in it is shown literally.
    question->setTextFormat(Qt::PlainText);
    form->addRow(question);
    QLineEdit *userField = AddField(box, *form, u"&User name:"_s, u"User name"_s);
    userField->setText(user);
    QLineEdit *passwordField = AddField(box, *form, u"&Password:"_s, u"Password"_s);
    passwordField->setEchoMode(QLineEdit::Password);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    form->addRow(buttons);
    // Without this the keyboard would start on the user name, the first field in the tab order.
    passwordField->setFocus();

    // Stays empty unless the box is accepted; the texts must be copied before the password field
    // is cleared.
    std::optional<Login> login;
    if (ExecModal(box) == QDialog::Accepted)
        login = Login{ userField->text(), passwordField->text() };
    // Setting the text also clears the field's undo history.
    passwordField->setText(QString());
    return login;
}

} // namespace dialogs
