// SPDX-License-Identifier: MIT
#include "app/ApplicationIdentity.h"

#include <QApplication>
#include <QIcon>
#include <QString>

namespace app {

void SetApplicationIdentity()
{
    // One id names the desktop file, the theme icon and the fallback SVG in the resources, so
    // these must be renamed together.
    const QString id = QStringLiteral(APPLICATION_ID);
    QCoreApplication::setApplicationVersion(QStringLiteral(IFQUIZ_VERSION));
    QGuiApplication::setDesktopFileName(id);
    QApplication::setWindowIcon(
            QIcon::fromTheme(id, QIcon(QStringLiteral(":/icons/") + id + QStringLiteral(".svg"))));
}

} // namespace app
