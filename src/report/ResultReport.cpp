#include "ResultReport.h"

#include "ReportLines.h"

#include <QGuiApplication>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr auto JobTitle = "IF Statement Quiz"_L1;
constexpr qreal TitlePointSize = 14;

// Tab stops are laid out in the document's pixels, at the screen's logical resolution.
qreal LogicalDpi()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

QTextBlockFormat TabStops()
{
    const qreal pixelsPerPoint = LogicalDpi() / 72.0;
    QList<QTextOption::Tab> tabs;
    for (const qreal points : { 50.0, 200.0, 300.0 })
        tabs.append(QTextOption::Tab(points * pixelsPerPoint, QTextOption::LeftTab));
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
        AppendLine(report::SpaceLine);
    AddBold();
    SetSize(TitlePointSize);
    AppendLine(report::TitleLine(name));
    AppendLine(report::SpaceLine);
    AddBold();
    AppendLine(report::HeadingLine);
}

void ResultReport::AddResultLine(int questionNo, std::string_view question, std::string_view typed,
                                 std::string_view verdict)
{
    AppendLine(report::AnswerLine(questionNo, question, typed, verdict));
}

void ResultReport::AddFinalScore(int score, int questionCount)
{
    AppendLine({});
    AddBold();
    AppendLine(report::ScoreLine(score, questionCount));
}

void ResultReport::AddBold()
{
    m_format.setFontWeight(QFont::Bold);
}

void ResultReport::SetSize(qreal points)
{
    // The starting font may carry a pixel size, which would win over the point size.
    m_format.clearProperty(QTextFormat::FontPixelSize);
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
    cursor.insertText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                      m_format);
}

void ResultReport::PrintReport() const
{
    const QPrinterInfo printerInfo = QPrinterInfo::defaultPrinter();
    if (printerInfo.isNull())
        throw PrintError("There is no default printer currently selected");
    QPrinter printer(printerInfo, QPrinter::HighResolution);
    if (printer.outputFormat() != QPrinter::NativeFormat
        || printer.printerName() != printerInfo.printerName())
        throw PrintError("Printer selected is not valid");
    PrintTo(printer);
}

void ResultReport::PrintTo(QPrinter &printer) const
{
    printer.setDocName(JobTitle);
    // A copy laid out on the printable area, in the same units as on screen. With its page size
    // set, the document prints as it stands, without the margins and page numbers Qt would add.
    const std::unique_ptr<QTextDocument> page(m_document->clone());
    const qreal pixelsPerPoint = LogicalDpi() / 72.0;
    page->setPageSize(printer.pageLayout().paintRect(QPageLayout::Point).size() * pixelsPerPoint);
    page->print(&printer);
}
