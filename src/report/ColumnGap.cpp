/*
 * Splits a line at its tabs and inserts it at the cursor piece by piece, so that the end of a
 * column can carry a wider letter spacing than the rest. InsertColumns asks SpaceableLastCharacter
 * where each column's last character starts, and gets an index into that column or -1 to keep it
 * whole. That helper steps back over grapheme boundaries and compares scripts through ScriptAt.
 */
#include "ColumnGap.h"

#include "LayoutResolution.h"

#include <QString>
#include <QStringView>
#include <QTextBoundaryFinder>
#include <QTextCharFormat>
#include <QTextCursor>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// Scripts whose letters the fonts draw each on its own, so a change of format between two of
// them changes at most their kerning.
constexpr std::array<QChar::Script, 13> SeparateLetterScripts{
    QChar::Script_Common,   QChar::Script_Inherited, QChar::Script_Latin,    QChar::Script_Greek,
    QChar::Script_Cyrillic, QChar::Script_Armenian,  QChar::Script_Hebrew,   QChar::Script_Georgian,
    QChar::Script_Han,      QChar::Script_Hiragana,  QChar::Script_Katakana, QChar::Script_Hangul,
    QChar::Script_Bopomofo,
};

QChar::Script ScriptAt(QStringView text, qsizetype position)
{
    const QChar first = text[position];
    // Characters beyond U+FFFF take two QChars and must be joined before the lookup; the size
    // check guards a high surrogate at the very end.
    if (first.isHighSurrogate() && position + 1 < text.size()
        && text[position + 1].isLowSurrogate())
        return QChar::script(QChar::surrogateToUcs4(first, text[position + 1]));
    return first.script();
}

// Where the last character (grapheme cluster) of `column` starts, when it can take a format of
// its own without changing how its neighbour is drawn; otherwise -1.
qsizetype SpaceableLastCharacter(QStringView column)
{
    if (column.isEmpty())
        return -1;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, column);
    characters.toEnd();
    const qsizetype last = characters.toPreviousBoundary();
    const qsizetype previous = characters.toPreviousBoundary();
    // A column of one character has no neighbour to be joined to: for "7", last is 0 and previous
    // is -1.
    if (previous < 0)
        return last;
    const QChar::Script script = ScriptAt(column, last);
    const bool shapedTogether = script == ScriptAt(column, previous)
            && std::find(SeparateLetterScripts.begin(), SeparateLetterScripts.end(), script)
                    == SeparateLetterScripts.end();
    return shapedTogether ? -1 : last;
}

} // namespace

void InsertColumns(QTextCursor &cursor, const QString &line, const QTextCharFormat &format)
{
    QTextCharFormat spaced = format;
    spaced.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    // Absolute letter spacing is measured in pixels, hence the conversion from points.
    spaced.setFontLetterSpacing(ColumnGapPoints * LayoutPixelsPerPoint());

    const QStringView text(line);
    qsizetype start = 0;
    for (qsizetype tab = text.indexOf(u'\t'); tab >= 0; tab = text.indexOf(u'\t', start)) {
        const QStringView column = text.sliced(start, tab - start);
        const qsizetype last = SpaceableLastCharacter(column);
        if (last < 0) {
            cursor.insertText(column.toString(), format);
        } else {
            // For "Name\tAge" this inserts "Nam" plain, then "e" spaced; "Age" follows after the
            // loop.
            cursor.insertText(column.first(last).toString(), format);
            cursor.insertText(column.sliced(last).toString(), spaced);
        }
        cursor.insertText(u"\t"_s, format);
        start = tab + 1;
    }
    // The last column, or a whole line without tabs, needs no gap after it.
    cursor.insertText(text.sliced(start).toString(), format);
}
