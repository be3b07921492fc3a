// SPDX-License-Identifier: MIT
// The floor for start-up: a Qt Widgets program that shows one plain message box and nothing else.
#include <QApplication>
#include <QMessageBox>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QMessageBox box(QMessageBox::NoIcon, u"IF Statement Quiz"_s,
                    u"Welcome to Lessonbay's \n        IF Statement Quiz"_s, QMessageBox::Ok);
    return box.exec();
}
