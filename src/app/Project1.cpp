// SPDX-License-Identifier: MIT
#include "app/ApplicationIdentity.h"
#include "platform/ApplicationTitle.h"
#include "app/CommandLine.h"
#include "platform/TerminationSignals.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QString>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    // --help, --version and a wrong command line are answered before anything needs a display.
    if (const auto exitStatus = app::AnswerCommandLine(argc, argv))
        return *exitStatus;
    QApplication application(argc, argv);
    platform::SetApplicationTitle(u"IF Statement Quiz"_s);
    app::SetApplicationIdentity();
    platform::QuitOnTerminationSignals();
    TForm1 Form1;
    Form1.FormCreate();
    Form1.show();
    // Without a window manager nothing else gives the window the keyboard once the start-up
    // dialogs have closed.
    Form1.activateWindow();
    return QApplication::exec();
}
