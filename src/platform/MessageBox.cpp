#include "MessageBox.h"

#include "ApplicationTitle.h"
#include "ModalDialog.h"

#include <QString>

namespace platform {

void SetUpMessageBox(QMessageBox &box, const QString &caption, QMessageBox::Icon icon,
                     const QString &text)
{
    box.setWindowTitle(caption);
    box.setIcon(icon);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
}

void ShowOkBox(QMessageBox::Icon icon, const QString &text)
{
    QMessageBox box;
    SetUpMessageBox(box, ApplicationTitle(), icon, text);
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
