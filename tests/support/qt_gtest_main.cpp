#include <QApplication>

#include <gtest/gtest.h>

// The entry of a GoogleTest program whose tests need a QApplication (widgets, fonts, printing).
int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
