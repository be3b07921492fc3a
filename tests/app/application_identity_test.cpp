// SPDX-License-Identifier: MIT
#include "app/ApplicationIdentity.h"

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// What the program tells the desktop about itself, on Qt's offscreen platform, which has no icon
// theme: the window icon comes from the program itself.

namespace {

const QString Id = QStringLiteral(APPLICATION_ID);

TEST(ApplicationIdentity, NamesTheMenuEntryAndTheVersion)
{
    app::SetApplicationIdentity();
    EXPECT_EQ(QGuiApplication::desktopFileName(), Id);
    EXPECT_EQ(QCoreApplication::applicationVersion(), QStringLiteral(PROJECT_VERSION));
}

TEST(ApplicationIdentity, WindowIconIsTheBuiltInSvgAndDraws)
{
    ASSERT_TRUE(QFile::exists(u":/icons/"_s + Id + u".svg"_s));
    app::SetApplicationIdentity();
    for (const int size : { 16, 48, 256 }) {
        SCOPED_TRACE(size);
        const QPixmap pixmap = QApplication::windowIcon().pixmap(size, size);
        ASSERT_FALSE(pixmap.isNull()) << "no SVG plugin to draw the icon (Debian: libqt6svg6)";
        EXPECT_EQ(pixmap.size(), QSize(size, size));
        // The icon's blue square, between its rounded corner and its white diamond.
        EXPECT_EQ(pixmap.toImage().pixelColor(size / 4, size / 8), QColor(0x2f, 0x6d, 0xb5));
    }
}

} // namespace
