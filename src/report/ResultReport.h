// SPDX-License-Identifier: MIT
#pragma once

#include "report/PrintError.h"
#include "report/ReportPrinting.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>

#include <list>
#include <string_view>

class QPagedPaintDevice;
class QTextDocument;

namespace report {

// The result report of one quiz, written line by line into a rich-text document (the one the
// window shows at the end). Every text goes in as plain text.
class ResultReport
{
public:
    explicit ResultReport(QTextDocument *document);

    // Clears the document and writes the heading: four blank lines, the title with the pupil's
    // name, a blank line and the column heading.
    void StartReport(std::string_view name);

    // One line per assessed answer: number and question, the answer as typed, the verdict.
    void AddResultLine(int questionNo, std::string_view question, std::string_view typed,
                       std::string_view verdict);

    // An empty line, then the final score.
    void AddFinalScore(int score, int questionCount);

    // Starts printing the whole report as one job on the system's default printer, without a
    // dialog, and returns at once. A print whose job is still being handed over is not followed
    // by another: false then, and nothing done. What goes wrong, now or later, is told to
    // `failed` from the event loop: no default printer, one that cannot be used or reached, a job
    // refused, stopped or abandoned. The report stays as it is and can be printed again.
    // Printing that is still under way when the report is destroyed stops (see ReportPrinting).
    bool PrintReport(const ReportPrinting::FailureHandler &failed);

    // The prints started and not yet ended, oldest first.
    const std::list<ReportPrinting> &Printings() const { return m_printings; }

    // Prints the whole report as one job on `device`, laid out for its printable area. Throws
    // PrintError when printing cannot begin.
    void PrintTo(QPagedPaintDevice &device) const;

private:
    void AddBold();
    void SetSize(qreal points);
    void AppendLine(std::string_view text);

    QTextDocument *m_document;
    QTextBlockFormat m_blockFormat;
    QTextCharFormat m_format;
    bool m_empty = true;
    std::list<ReportPrinting> m_printings;
};

} // namespace report
