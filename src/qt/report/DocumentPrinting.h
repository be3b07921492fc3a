// SPDX-License-Identifier: MIT
#pragma once

class QByteArray;
class QPagedPaintDevice;
class QString;
class QTextDocument;

namespace printout {
struct Paper;
}

namespace report {

// Prints `document` on `device`: laid out again for the width of the device's printable area,
// continued on new pages, and nothing added (no page numbers). Lengths in the document (tab
// stops, point sizes) keep their size on paper. Throws printout::PrintError (InvalidPrinter)
// when printing cannot begin, or the device has no room to print in; `document` is never changed.
void PrintDocument(const QTextDocument &document, QPagedPaintDevice &device);

// `document` printed as a PDF file titled `title`, on pages of `paper` (see PageLayoutOf), in
// memory.
QByteArray PdfOf(const QTextDocument &document, const printout::Paper &paper, const QString &title);

} // namespace report
