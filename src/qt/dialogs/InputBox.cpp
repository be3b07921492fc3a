// SPDX-License-Identifier: MIT
#include "dialogs/InputBox.h"

#include "dialogs/CharacterLimit.h"
#include "dialogs/ModalDialog.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QString>

namespace dialogs {

namespace {

constexpr int MaxInputLength = 255;

} // namespace

QString InputBox(const QString &caption, const QString &prompt, const QString &defaultText)
{
    QInputDialog box;
    box.setWindowTitle(caption);
    box.setInputMode(QInputDialog::TextInput);
    box.setLabelText(prompt);
    box.setTextValue(defaultText);
    // The dialog has no call of its own for either. (QLineEdit::setMaxLength would count UTF-16
    // units, and cut an emoji in two.)
    if (auto *label = box.findChild<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    if (auto *field = box.findChild<QLineEdit *>())
        field->setValidator(new CharacterLimit(MaxInputLength, field));
    if (ExecModal(box) != QDialog::Accepted)
        return defaultText;
    return box.textValue();
}

} // namespace dialogs
