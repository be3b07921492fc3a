#pragma once

class QPrinter;
class QTextDocument;

namespace report {

// Prints `document` as one job on `printer`: laid out again for the width of the printer's
// printable area, continued on new pages, and nothing added (no page numbers). Lengths in the
// document (tab stops, point sizes) keep their size on paper. Throws PrintError with
// InvalidPrinterMessage when printing cannot begin; `document` is never changed.
void PrintDocument(const QTextDocument &document, QPrinter &printer);

} // namespace report
