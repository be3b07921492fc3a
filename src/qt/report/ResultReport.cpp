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

constexpr qreal TitlePointSize = 14;

QTextBlockFormat TabStops()
{
    QList<QTextOption::Tab> tabs;
    for (const qreal points : { 50.0, 200.0, 300.0 })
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
    m_format = QTextCharFormat();
    m_format.setFont(m_document->defaultFont());
    m_blockFormat = TabStops();

    for (int line = 0; line < 4; ++line)
        AppendLine(reportlines::SpaceLine);
    AddBold();
    SetSize(TitlePointSize);
    AppendLine(reportlines::TitleLine(name));
    AppendLine(reportlines::SpaceLine);
    AddBold();
    AppendLine(reportlines::HeadingLine);
}

void ResultReport::AddResultLine(int questionNo, std::string_view question, std::string_view typed,
                                 std::string_view verdict)
{
    AppendLine(reportlines::AnswerLine(questionNo, question, typed, verdict));
}

void ResultReport::AddFinalScore(int score, int questionCount)
{
    AppendLine({});
    AddBold();
    AppendLine(reportlines::ScoreLine(score, questionCount));
}

void ResultReport::AddBold()
{
    m_format.setFontWeight(QFont::Bold);
}

void ResultReport::SetSize(qreal points)
{
    m_format.setFontPointSize(points);
}

void ResultReport::AppendLine(std::string_view text)
{
    QTextCursor cursor(m_document);
    cursor.movePosition(QTextCursor::End);
    if (m_empty) {
        cursor.setBlockFormat(m_blockFormat);
        cursor.setBlockCharFormat(m_format);
        m_empty = false;
    } else {
        cursor.insertBlock(m_blockFormat, m_format);
    }
    InsertColumns(cursor, QString::fromUtf8(text), m_format);
}

std::function<QByteArray(const printout::Paper &paper)> ResultReport::PdfDrawing() const
{
    const std::shared_ptr<const QTextDocument> copy(m_document->clone());
    return [copy](const printout::Paper &paper) { return PdfOf(*copy, paper, JobTitle); };
}

} // namespace report
