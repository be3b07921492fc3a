// SPDX-License-Identifier: MIT
#include "dialogs/ErrorReport.h"

#include "dialogs/MessageBox.h"
#include "drill/Texts.h"

#include <QString>

namespace dialogs {

void ShowErrorReport(const QString &message)
{
    ShowOkBox(QMessageBox::Critical,
              QString::fromStdString(drill::ErrorReportText(message.toStdString())));
}

void ShowErrorReport(const std::exception &error)
{
    // The bytes of what() are decoded as UTF-8; the overload above then words the report and shows
    // it, so both look alike.
    ShowErrorReport(QString::fromUtf8(error.what()));
}

} // namespace dialogs
