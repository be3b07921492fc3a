// SPDX-License-Identifier: MIT
#include "app/ApplicationIdentity.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QString>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// The icon built into the program: one PNG for each size, kept in the icon theme's layout.
QIcon BuiltInIcon(const QString &id)
{
    QIcon icon;
    const QDir sizes(u":/icons"_s);
    for (const QString &size : sizes.entryList(QDir::Dirs))
        icon.addFile(sizes.filePath(size + u"/apps/"_s + id + u".png"_s));
    return icon;
}

} // namespace

void SetApplicationIdentity()
{
    const QString id = QStringLiteral(APPLICATION_ID);
    QCoreApplication::setApplicationVersion(QStringLiteral(IFQUIZ_VERSION));
    QGuiApplication::setDesktopFileName(id);
    QApplication::setWindowIcon(QIcon::fromTheme(id, BuiltInIcon(id)));
}

} // namespace app
