// SPDX-License-Identifier: MIT
#include "dialogs/ErrorReport.h"

#include "dialogs/MessageBox.h"

#include <QString>

namespace dialogs {

void ShowErrorReport(const QString &message)
{
    ShowOkBox(QMessageBox::Critical, message.endsWith(u'.') ? message : message + u'.');
}

void ShowErrorReport(const std::exception &error)
{
    ShowErrorReport(QString::fromUtf8(error.what()));
}

} // namespace dialogs
