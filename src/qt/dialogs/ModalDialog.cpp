// SPDX-License-Identifier: MIT
#include "dialogs/ModalDialog.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>

namespace dialogs {

int ExecModal(QDialog &dialog)
{
    // The window may go while the dialog is open: the program may be ending.
    const QPointer<QWidget> previous = QApplication::activeWindow();
    const int result = dialog.exec();
    if (previous && previous->isVisible())
        previous->activateWindow();
    return result;
}

} // namespace dialogs
