// SPDX-License-Identifier: MIT
#include "report/ColumnGap.h"

#include "report/LayoutResolution.h"

#include <QString>
#include <QStringView>
#include <QTextBoundaryFinder>
#include <QTextCharFormat>
#include <QTextCursor>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace report {

namespace {

// Scripts whose letters the fonts draw each on its own, so a change of format between two of
// them changes at most their kerning.
constexpr std::array<QChar::Script, 13> SeparateLetterScripts{
    QChar::Script_Common,   QChar::Script_Inherited, QChar::Script_Latin,    QChar::Script_Greek,
    QChar::Script_Cyrillic, QChar::Script_Armenian,  QChar::Script_Hebrew,   QChar::Script_Georgian,
    QChar::Script_Han,      QChar::Script_Hiragana,  QChar::Script_Katakana, QChar::Script_Hangul,
    QChar::Script_Bopomofo,
};

char32_t CodePointAt(QStringView text, qsizetype position)
{
    const QChar first = text[position];
    if (first.isHighSurrogate() && position + 1 < text.size()
        && text[position + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(first, text[position + 1]);
    return first.unicode();
}

// Whether the last character of `column`, starting at `last`, is drawn at its right end: a
// left-to-right letter, in a column that changes no direction of its own, or any character in a
// column with nothing right to left. (In a right-to-left run, the last character is drawn
// leftmost, and room after it would open inside the text.)
bool EndsAtTheRight(QStringView column, qsizetype last)
{
    bool rightToLeft = false;
    for (const char32_t character : column.toUcs4()) {
        switch (QChar::direction(character)) {
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirPDF:
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            return false;
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
            rightToLeft = true;
            break;
        default:
            break;
        }
    }
    return !rightToLeft || QChar::direction(CodePointAt(column, last)) == QChar::DirL;
}

// Where the last character (grapheme cluster) of `column` starts, when room after it stands
// between the column and the next one, and it can take a format of its own without changing how
// its neighbour is drawn; otherwise -1.
qsizetype SpaceableLastCharacter(QStringView column)
{
    if (column.isEmpty())
        return -1;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, column);
    characters.toEnd();
    const qsizetype last = characters.toPreviousBoundary();
    if (!EndsAtTheRight(column, last))
        return -1;
    const qsizetype previous = characters.toPreviousBoundary();
    if (previous < 0)
        return last;
    const QChar::Script script = QChar::script(CodePointAt(column, last));
    const bool shapedTogether = script == QChar::script(CodePointAt(column, previous))
            && std::find(SeparateLetterScripts.begin(), SeparateLetterScripts.end(), script)
                    == SeparateLetterScripts.end();
    return shapedTogether ? -1 : last;
}

} // namespace

void InsertColumns(QTextCursor &cursor, const QString &line, const QTextCharFormat &format)
{
    QTextCharFormat spaced = format;
    spaced.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    spaced.setFontLetterSpacing(ColumnGapPoints * LayoutPixelsPerPoint());

    const QStringView text(line);
    qsizetype start = 0;
    for (qsizetype tab = text.indexOf(u'\t'); tab >= 0; tab = text.indexOf(u'\t', start)) {
        const QStringView column = text.sliced(start, tab - start);
        const qsizetype last = SpaceableLastCharacter(column);
        if (last < 0) {
            cursor.insertText(column.toString(), format);
        } else {
            cursor.insertText(column.first(last).toString(), format);
            cursor.insertText(column.sliced(last).toString(), spaced);
        }
        cursor.insertText(u"\t"_s, format);
        start = tab + 1;
    }
    cursor.insertText(text.sliced(start).toString(), format);
}

} // namespace report
