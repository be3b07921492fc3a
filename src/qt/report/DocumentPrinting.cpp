// SPDX-License-Identifier: MIT
#include "report/DocumentPrinting.h"

#include "printout/PrintFailure.h"
#include "report/LayoutResolution.h"
#include "report/PaperLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <QTextLayout>

#include <memory>

namespace report {

namespace {

// A copy of `document` laid out in pages of `pageSize` (layout pixels), with no margin of its
// own: the text starts at the edge of the printable area.
std::unique_ptr<QTextDocument> PagedCopy(const QTextDocument &document, QSizeF pageSize)
{
    std::unique_ptr<QTextDocument> copy(document.clone());
    QTextFrameFormat frame = copy->rootFrame()->frameFormat();
    frame.setMargin(0);
    copy->rootFrame()->setFrameFormat(frame);
    copy->setPageSize(pageSize);
    copy->documentLayout()->documentSize(); // lays it all out
    return copy;
}

// Draws `document` on `writer`'s pages.
void Draw(const QTextDocument &document, QPdfWriter &writer)
{
    const qreal layoutDpi = LayoutDotsPerInch();
    const QSizeF pageSize =
            writer.pageLayout().paintRect(QPageLayout::Point).size() * LayoutPixelsPerPoint();
    // Pages less than a pixel high would take more pages than can be counted.
    if (!(pageSize.width() >= 1 && pageSize.height() >= 1))
        throw printout::PrintError(printout::Failure::NotDrawn);
    const auto pages = PagedCopy(document, pageSize);

    QPainter painter;
    if (!painter.begin(&writer))
        throw printout::PrintError(printout::Failure::NotDrawn);
    painter.scale(writer.logicalDpiX() / layoutDpi, writer.logicalDpiY() / layoutDpi);
    painter.setPen(Qt::black);

    // Line by line, each on the page that holds it. (The document layout's own drawing also
    // draws the last line of the page before, clipped out of sight but still in the printed
    // text.) Lines never straddle two pages: the layout moves them to the next one.
    int page = 0;
    for (QTextBlock block = pages->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        for (int index = 0; index < layout->lineCount(); ++index) {
            const QTextLine line = layout->lineAt(index);
            const qreal middle = layout->position().y() + line.y() + line.height() / 2;
            const int linePage = static_cast<int>(middle / pageSize.height());
            for (; page < linePage; ++page)
                writer.newPage();
            line.draw(&painter, layout->position() - QPointF(0, page * pageSize.height()));
        }
    }
    painter.end();
}

} // namespace

QByteArray PdfOf(const QTextDocument &document, const printout::Paper &paper, const QString &title)
{
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setTitle(title);
        writer.setPageLayout(PageLayoutOf(paper));
        Draw(document, writer);
    }
    return pdf.data();
}

} // namespace report
