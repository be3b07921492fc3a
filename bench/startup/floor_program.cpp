// SPDX-License-Identifier: MIT
// The floor for start-up: a Qt Widgets program that shows one plain message box and nothing else.
// Qt's message box loads every image format plugin, Qt's SVG plugin among them where it is
// installed, so the floor loads those too. Most of what the program takes above the floor is its
// window, which it builds before the welcome box.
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
