#include "DocumentPrinting.h"

#include "LayoutResolution.h"
#include "PrintError.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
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

} // namespace

void PrintDocument(const QTextDocument &document, QPrinter &printer)
{
    const qreal layoutDpi = LayoutDotsPerInch();
    const QSizeF pageSize =
            printer.pageLayout().paintRect(QPageLayout::Point).size() * LayoutPixelsPerPoint();
    const auto pages = PagedCopy(document, pageSize);

    // QTextDocument::print would return quietly when the printer cannot start.
    QPainter painter;
    if (!painter.begin(&printer))
        throw PrintError(std::string(InvalidPrinterMessage));
    painter.scale(printer.logicalDpiX() / layoutDpi, printer.logicalDpiY() / layoutDpi);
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
                printer.newPage();
            line.draw(&painter, layout->position() - QPointF(0, page * pageSize.height()));
        }
    }
    painter.end();
}

} // namespace report
