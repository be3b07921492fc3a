// SPDX-License-Identifier: MIT
#include "dialogs/MessageBox.h"

#include "dialogs/MessageBoxStyle.h"
#include "dialogs/ModalDialog.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QString>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace dialogs {

namespace {

// The text with every word too wide for a box on `box`'s screen shortened in its middle ("…"),
// so that the box lets it be read whole at both ends: a box never breaks a word, and one wider
// than the screen would cut it off. Qt keeps a message box to about half the screen's width.
QString WithLongWordsElided(const QString &text, const QMessageBox &box)
{
    const int screenWidth = box.screen()->availableGeometry().width();
    const int widest = std::min(screenWidth / 2, 500) / 2;
    const QFontMetrics metrics(box.font());
    const auto isSpace = [](QChar character) { return character.isSpace(); };
    QString shown;
    auto done = text.cbegin();
    for (auto start = std::find_if_not(text.cbegin(), text.cend(), isSpace);
         start != text.cend();) {
        const auto end = std::find_if(start, text.cend(), isSpace);
        const QString word(start, end - start);
        if (metrics.horizontalAdvance(word) > widest) {
            shown.append(done, start - done);
            shown += metrics.elidedText(word, Qt::ElideMiddle, widest);
            done = end;
        }
        start = std::find_if_not(end, text.cend(), isSpace);
    }
    return shown.append(done, text.cend() - done);
}

} // namespace

void SetUpMessageBox(QMessageBox &box, const QString &caption, QMessageBox::Icon icon,
                     const QString &text)
{
    box.setWindowTitle(caption);
    box.setStyle(MessageBoxStyle());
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

} // namespace dialogs
