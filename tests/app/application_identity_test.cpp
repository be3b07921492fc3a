// SPDX-License-Identifier: MIT
#include "app/ApplicationIdentity.h"

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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

// Whether a shared object whose file name contains `name` is loaded into this process.
bool Loaded(const QString &name)
{
    QFile maps(u"/proc/self/maps"_s);
    return maps.open(QIODevice::ReadOnly) && QString::fromLocal8Bit(maps.readAll()).contains(name);
}

// The window system asks for each size the icon has (X11 puts them all in _NET_WM_ICON): each is
// a PNG built into the program, drawn without Qt's SVG icon engine, which would cost every start
// the loading of that plugin and of the SVG renderer.
TEST(ApplicationIdentity, WindowIconIsTheBuiltInPngSizesDrawnWithoutTheSvgEngine)
{
    app::SetApplicationIdentity();
    const QIcon icon = QApplication::windowIcon();
    std::vector<int> sides;
    for (const QSize size : icon.availableSizes()) {
        SCOPED_TRACE(size.width());
        EXPECT_EQ(size.height(), size.width());
        sides.push_back(size.width());
        const QPixmap pixmap = icon.pixmap(size);
        ASSERT_EQ(pixmap.size(), size);
        // The icon's blue square, between its rounded corner and its white diamond.
        EXPECT_EQ(pixmap.toImage().pixelColor(size.width() / 4, size.height() / 8),
                  QColor(0x2f, 0x6d, 0xb5));
    }
    std::ranges::sort(sides);
    EXPECT_EQ(sides, (std::vector<int>{ 16, 32, 48, 64, 128 }));
    EXPECT_FALSE(Loaded(u"/iconengines/libqsvgicon.so"_s));
}

} // namespace
