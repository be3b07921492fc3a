// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QString>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// GoogleTest with the application object the program has, and the program's title, which the
// captions of its message boxes show. Listing the tests needs neither, nor a display.
int main(int argc, char *argv[])
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    QApplication application(argc, argv);
    QApplication::setApplicationName(u"IF Statement Quiz"_s);
    return RUN_ALL_TESTS();
}
