// SPDX-License-Identifier: MIT
#pragma once

class QByteArray;
class QString;
class QTextDocument;

namespace printout {
struct Paper;
}

namespace report {

// `document` drawn as a PDF file titled `title`, in memory, on pages of `paper` (see PageLayoutOf):
// laid out again for the width of the printable area, continued on new pages, and nothing added
// (no page numbers). Lengths in the document (tab stops, point sizes) keep their size on paper.
// Throws printout::PrintError (NotDrawn) when the page leaves no room to draw in; `document` is
// never changed.
QByteArray PdfOf(const QTextDocument &document, const printout::Paper &paper, const QString &title);

} // namespace report
