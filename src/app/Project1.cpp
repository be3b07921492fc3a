#include "ApplicationTitle.h"
#include "Unit1.h"

#include <QApplication>
#include <QString>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    platform::SetApplicationTitle(u"IF Statement Quiz"_s);
    TForm1 Form1;
    Form1.FormCreate();
    Form1.show();
    return QApplication::exec();
}
