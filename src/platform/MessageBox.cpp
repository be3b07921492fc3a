// SPDX-License-Identifier: MIT
#include "platform/MessageBox.h"

#include "platform/ModalDialog.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QScreen>
#include <QString>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// The text with every word too wide for a box on `box`'s screen shortened in its middle ("…"),
// so that the box lets it be read whole at both ends: a box never breaks a word, and one wider
// than the screen would cut it off. Qt keeps a message box to about half the screen's width.
QString WithLongWordsElided(const QString &text, const QMessageBox &box)
{
    const int screenWidth = box.screen()->availableGeometry().width();
    const int widest = std::min(screenWidth / 2, 500) / 2;
    const QFontMetrics metrics(box.font());
    static const QRegularExpression word(u"\\S+"_s);
    QString shown;
    qsizetype done = 0;
    for (auto match = word.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch next = match.next();
        if (metrics.horizontalAdvance(next.captured()) <= widest)
            continue;
        shown += QStringView(text).sliced(done, next.capturedStart() - done);
        shown += metrics.elidedText(next.captured(), Qt::ElideMiddle, widest);
        done = next.capturedEnd();
    }
    return shown + text.sliced(done);
}

} // namespace

void SetUpMessageBox(QMessageBox &box, const QString &caption, QMessageBox::Icon icon,
                     const QString &text)
{
    box.setWindowTitle(caption);
    box.setIcon(icon);
    box.setTextFormat(Qt::PlainText);
    box.setText(WithLongWordsElided(text, box));
}

void ShowOkBox(QMessageBox::Icon icon, const QString &text)
{
    QMessageBox box;
    // The application's title, held as its name (see the program entry).
    SetUpMessageBox(box, QCoreApplication::applicationName(), icon, text);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    ExecModal(box);
}

void ShowMessage(const QString &text)
{
    ShowOkBox(QMessageBox::NoIcon, text);
}

} // namespace platform
