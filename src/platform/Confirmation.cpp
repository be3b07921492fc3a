// SPDX-License-Identifier: MIT
#include "platform/Confirmation.h"

#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"

#include <QString>

using namespace Qt::StringLiterals;

namespace platform {

// Asks a yes-or-no question in a modal box and returns true only for Yes.
bool Confirm(const QString &question)
{
    QMessageBox box;
    SetUpMessageBox(box, u"Confirm"_s, QMessageBox::Question, question);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    // Escape or closing the box counts as No, though Enter picks Yes.
    box.setEscapeButton(QMessageBox::No);
    return ExecModal(box) == QMessageBox::Yes;
}

} // namespace platform
