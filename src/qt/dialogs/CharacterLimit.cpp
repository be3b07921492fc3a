// SPDX-License-Identifier: MIT
#include "dialogs/CharacterLimit.h"

#include <QTextBoundaryFinder>

namespace dialogs {

CharacterLimit::CharacterLimit(qsizetype limit, QObject *parent)
    : QValidator(parent), m_limit(limit)
{
}

QValidator::State CharacterLimit::validate(QString &input, int &pos) const
{
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, input);
    qsizetype count = 0;
    while (characters.toNextBoundary() >= 0)
        ++count;
    if (count <= m_limit)
        return Acceptable;

    // The edit ends at the cursor: what it brought in beyond the limit lies just before it.
    characters.setPosition(pos);
    if (!characters.isAtBoundary())
        characters.toPreviousBoundary();
    const qsizetype end = characters.position();
    qsizetype start = end;
    for (qsizetype excess = count - m_limit; excess > 0; --excess) {
        start = characters.toPreviousBoundary();
        if (start < 0)
            return Invalid; // an edit that did not add the excess before the cursor
    }
    input.remove(start, end - start);
    pos = static_cast<int>(start);
    return Acceptable;
}

} // namespace dialogs
