// SPDX-License-Identifier: MIT
#include "report/ResultReport.h"

#include "report/ColumnGap.h"
#include "report/DocumentPrinting.h"
#include "report/LayoutResolution.h"
#include "reportlines/ReportLines.h"

#include <QTextCursor>
#include <QTextDocument>

#include <memory>

namespace report {

namespace {

// Writes the report into the document one text block per line, all with the same tab stops.
// StartReport has to come first, as it empties the document and sets up the formats that
// AppendLine uses for each later line. PdfDrawing then takes a copy, so drawing does not depend on
// the live document.
QTextBlockFormat TabStops()
{
    QList<QTextOption::Tab> tabs;
    // Points become layout pixels: at 96 dots per inch, a stop at 72 points lies at 72 * 96 / 72 =
    // 96 pixels.
    for (const qreal points : reportlines::TabStopPoints)
        tabs.append(QTextOption::Tab(points * LayoutPixelsPerPoint(), QTextOption::LeftTab));
    QTextBlockFormat format;
    format.setTabPositions(tabs);
    return format;
}

} // namespace

ResultReport::ResultReport(QTextDocument *document) : m_document(document) { }

void ResultReport::StartReport(std::string_view name)
{
    m_document->clear();
    m_empty = true;
    // Starting from a new format drops the bold and the size left over from an earlier report.
    m_format = QTextCharFormat();
    m_format.setFont(m_document->defaultFont());
    m_blockFormat = TabStops();

    for (const reportlines::Line &line : reportlines::StartLines(name))
        AppendLine(line);
}

void ResultReport::AddResultLine(int questionNo, std::string_view question, std::string_view typed,
                                 std::string_view verdict)
{
    AppendLine({ .AddBold = false,
                 .SetPoints = {},
                 .Text = reportlines::AnswerLine(questionNo, question, typed, verdict) });
}

void ResultReport::AddFinalScore(int score, int questionCount)
{
    for (const reportlines::Line &line : reportlines::FinalScoreLines(score, questionCount))
        AppendLine(line);
}

void ResultReport::AppendLine(const reportlines::Line &line)
{
    // Bold and size are changes to m_format that stay in force for the lines after this one, until
    // the next StartReport.
    if (line.AddBold)
        m_format.setFontWeight(QFont::Bold);
    if (line.SetPoints)
        m_format.setFontPointSize(*line.SetPoints);
    QTextCursor cursor(m_document);
    cursor.movePosition(QTextCursor::End);
    // A cleared document still holds one empty block. The first line takes it over, since
    // inserting a block would leave an extra blank line on top.
    if (m_empty) {
        cursor.setBlockFormat(m_blockFormat);
        cursor.setBlockCharFormat(m_format);
        m_empty = false;
    } else {
        cursor.insertBlock(m_blockFormat, m_format);
    }
    InsertColumns(cursor, QString::fromUtf8(line.Text), m_format);
}

std::function<QByteArray(const printout::Paper &paper)> ResultReport::PdfDrawing() const
{
    // Copies of the returned function share this one clone, which is deleted with the last of
    // them.
    const std::shared_ptr<const QTextDocument> copy(m_document->clone());
    return [copy](const printout::Paper &paper) { return PdfOf(*copy, paper, JobTitle); };
}

} // namespace report
