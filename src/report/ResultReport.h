#pragma once

#include "PrintError.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>

#include <string_view>

class QPrinter;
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

    // Prints the whole report as one job on the system's default printer, without a dialog.
    // Throws PrintError when there is no default printer or it cannot be used; the report stays
    // as it is and can be printed again.
    void PrintReport() const;

    // Prints the whole report as one job on `printer`, laid out for its printable area. Throws
    // PrintError when printing cannot begin.
    void PrintTo(QPrinter &printer) const;

private:
    void AddBold();
    void SetSize(qreal points);
    void AppendLine(std::string_view text);

    QTextDocument *m_document;
    QTextBlockFormat m_blockFormat;
    QTextCharFormat m_format;
    bool m_empty = true;
};

} // namespace report
