// SPDX-License-Identifier: MIT
#pragma once

#include "printout/PrintFailure.h"
#include "reportlines/ReportLines.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QTextBlockFormat>
#include <QTextCharFormat>

#include <functional>
#include <string_view>

class QTextDocument;

namespace printout {
struct Paper;
}

namespace report {

// printout::JobTitle as Qt text.
inline constexpr QLatin1StringView JobTitle(printout::JobTitle.data(),
                                            qsizetype(printout::JobTitle.size()));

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

    // Draws the report as it is now, whatever is written into it later, as a PDF titled JobTitle
    // on a paper (for printing::PrintQueue). It copies the document now; the copy lives with the
    // function.
    std::function<QByteArray(const printout::Paper &paper)> PdfDrawing() const;

private:
    void AppendLine(const reportlines::Line &line);

    QTextDocument *m_document;
    QTextBlockFormat m_blockFormat;
    QTextCharFormat m_format;
    bool m_empty = true;
};

} // namespace report
