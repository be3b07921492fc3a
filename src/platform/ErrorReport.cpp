// SPDX-License-Identifier: MIT
#include "platform/ErrorReport.h"

#include "platform/MessageBox.h"

#include <QString>

namespace platform {

// Shows errors in a critical box, exceptions by way of their what() text.
void ShowErrorReport(const QString &message)
{
    // An empty message shows as a lone full stop.
    ShowOkBox(QMessageBox::Critical, message.endsWith(u'.') ? message : message + u'.');
}

void ShowErrorReport(const std::exception &error)
{
    ShowErrorReport(QString::fromUtf8(error.what()));
}

} // namespace platform
