// SPDX-License-Identifier: MIT
#pragma once

#include "reportlines/ReportLines.h"

class QString;
class QTextCharFormat;
class QTextCursor;

namespace report {

using reportlines::ColumnGapPoints;

// Inserts one line of tab-separated columns at `cursor` in `format`, keeping each column's text
// apart from the next column: the last character before a tab takes ColumnGapPoints of extra
// spacing after it, so that a text ending just short of a tab stop sends the next column on to
// the following stop instead of touching it. The text itself is inserted as it is.
//
// Two kinds of column get no extra spacing: one whose last character is drawn inside it rather
// than at its right end (right-to-left text, or text that changes direction), where the room
// would open inside the text; and one whose last character the font shapes together with the one
// before it (a joined letter of Arabic script, a conjunct of an Indic script), which a format of
// its own would break.
void InsertColumns(QTextCursor &cursor, const QString &line, const QTextCharFormat &format);

} // namespace report
