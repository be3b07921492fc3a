#pragma once

class QString;
class QTextCharFormat;
class QTextCursor;

// The least room between the end of a column's text and the start of the next column, in points.
inline constexpr double ColumnGapPoints = 4;

// Inserts one line of tab-separated columns at `cursor` in `format`, keeping each column's text
// apart from the next column: the last character before a tab takes ColumnGapPoints of extra
// spacing after it, so that a text ending just short of a tab stop sends the next column on to
// the following stop instead of touching it. The text itself is inserted as it is.
//
// A character that the font shapes together with the one before it (a joined letter of Arabic
// script, a conjunct of an Indic script) keeps the format of its word, which a format of its own
// would break: such a column gets no extra spacing.
void InsertColumns(QTextCursor &cursor, const QString &line, const QTextCharFormat &format);
