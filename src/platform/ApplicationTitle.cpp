// SPDX-License-Identifier: MIT
#include "platform/ApplicationTitle.h"

#include <QCoreApplication>
#include <QString>

namespace platform {

// Holds no state of its own: the title lives in QCoreApplication, where ShowOkBox reads it
// directly for its caption.
void SetApplicationTitle(const QString &title)
{
    QCoreApplication::setApplicationName(title);
}

QString ApplicationTitle()
{
    return QCoreApplication::applicationName();
}

} // namespace platform
