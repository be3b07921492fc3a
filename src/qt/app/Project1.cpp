// SPDX-License-Identifier: MIT
#include "app/ApplicationIdentity.h"
#include "app/CommandLine.h"
#include "app/PlatformChoice.h"
#include "app/TerminationSignals.h"
#include "window/RepeatsWithoutReleases.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QString>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    // --help, --version and a wrong command line are answered before anything needs a display.
    if (const auto exitStatus = app::AnswerCommandLine(argc, argv))
        return *exitStatus;
    app::ChoosePlatform();
    QApplication application(argc, argv);
    // The application's title, the caption of its message boxes and error reports, is held as the
    // application name: window managers show it for the program, and, unlike Qt's display name,
    // it is not appended to the caption of every window.
    QApplication::setApplicationName(u"IF Statement Quiz"_s);
    app::SetApplicationIdentity();
    window::AskForRepeatsWithoutReleases();
    TForm1 Form1;
    // A termination signal gives up the reports not yet handed over, and ends the program.
    app::EndOnTerminationSignals([&Form1] { Form1.StopPrinting(); });
    Form1.FormCreate();
    Form1.show();
    // Without a window manager nothing else gives the window the keyboard once the start-up
    // dialogs have closed.
    Form1.activateWindow();
    return QApplication::exec();
}
