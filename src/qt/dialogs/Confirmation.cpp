// SPDX-License-Identifier: MIT
#include "dialogs/Confirmation.h"

#include "dialogs/MessageBox.h"
#include "dialogs/ModalDialog.h"

#include <QString>

using namespace Qt::StringLiterals;

namespace dialogs {

bool Confirm(const QString &question)
{
    QMessageBox box;
    SetUpMessageBox(box, u"Confirm"_s, QMessageBox::Question, question);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    // Closing the box from its title bar also gives the escape button, so a question dismissed
    // without an answer counts as No.
    box.setEscapeButton(QMessageBox::No);
    return ExecModal(box) == QMessageBox::Yes;
}

} // namespace dialogs
