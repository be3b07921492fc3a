// SPDX-License-Identifier: MIT
#include "support/Command.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

using namespace Qt::StringLiterals;

// The icon's PNG sizes, which the program draws its window icon from, and the Windows program's
// icon made of them, against the SVG they are rendered from: rendered again by the command kept
// beside them, each must still match the one in the tree, so that a changed SVG cannot leave
// either program with the old icon.

namespace {

using namespace testsupport;

// Rendered again, edges may come out a shade apart; anything a pupil could see is further apart.
constexpr int ChannelTolerance = 2;

// The PNG files under `folder`, by their paths in it.
std::set<std::string> PngFiles(const QDir &folder)
{
    std::set<std::string> files;
    QDirIterator entries(folder.path(), { u"*.png"_s }, QDir::Files, QDirIterator::Subdirectories);
    while (entries.hasNext())
        files.insert(folder.relativeFilePath(entries.next()).toStdString());
    return files;
}

// The largest difference of one colour channel or the opacity between two images of one size.
int LargestDifference(const QImage &first, const QImage &second)
{
    const QImage a = first.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = second.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({ largest, std::abs(qRed(p) - qRed(q)),
                                 std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)),
                                 std::abs(qAlpha(p) - qAlpha(q)) });
        }
    }
    return largest;
}

// The images of an icon file, by their widths.
std::map<int, QImage> IconImages(const QString &file)
{
    QImageReader reader(file, "ico");
    std::map<int, QImage> images;
    for (int index = 0; index < reader.imageCount() && reader.jumpToImage(index); ++index) {
        const QImage image = reader.read();
        images.emplace(image.width(), image);
    }
    return images;
}

// Renders the icons again into `output`, as the command kept beside them does into the tree.
void RenderAgain(const QTemporaryDir &output)
{
    ASSERT_TRUE(output.isValid());
    const CommandResult render =
            RunCommand(ShellQuoted(RENDER_ICONS) + " " + ShellQuoted(output.path().toStdString()));
    ASSERT_EQ(render.status, 0) << render.output;
}

TEST(IconRendering, PngsInTheTreeAreTheSvgRenderedAgain)
{
    const QTemporaryDir output;
    ASSERT_NO_FATAL_FAILURE(RenderAgain(output));

    const QDir tree(QStringLiteral(ICONS_DIR));
    const QDir rendered(output.path());
    const std::set<std::string> files = PngFiles(tree);
    ASSERT_FALSE(files.empty());
    EXPECT_EQ(files, PngFiles(rendered))
            << "run data/icons/render-icons and commit what it changes";
    for (const std::string &file : files) {
        SCOPED_TRACE(file);
        const QImage inTree(tree.filePath(QString::fromStdString(file)));
        const QImage again(rendered.filePath(QString::fromStdString(file)));
        ASSERT_FALSE(inTree.isNull());
        ASSERT_EQ(inTree.size(), again.size());
        EXPECT_LE(LargestDifference(inTree, again), ChannelTolerance)
                << "run data/icons/render-icons and commit what it changes";
    }
}

TEST(IconRendering, WindowsIconInTheTreeIsTheSvgRenderedAgain)
{
    const QTemporaryDir output;
    ASSERT_NO_FATAL_FAILURE(RenderAgain(output));

    const std::map<int, QImage> inTree = IconImages(QStringLiteral(WINDOWS_ICON));
    const std::map<int, QImage> again = IconImages(output.filePath(u"IfStatementQuiz.ico"_s));
    ASSERT_FALSE(inTree.empty());
    ASSERT_EQ(inTree.size(), again.size())
            << "run data/icons/render-icons and commit what it changes";
    for (const auto &[width, image] : inTree) {
        SCOPED_TRACE(width);
        ASSERT_TRUE(again.contains(width))
                << "run data/icons/render-icons and commit what it changes";
        ASSERT_EQ(image.size(), again.at(width).size());
        EXPECT_LE(LargestDifference(image, again.at(width)), ChannelTolerance)
                << "run data/icons/render-icons and commit what it changes";
    }
}

} // namespace
