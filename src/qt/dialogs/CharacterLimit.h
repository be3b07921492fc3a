// SPDX-License-Identifier: MIT
#pragma once

#include <QValidator>

namespace dialogs {

// Keeps a line edit's text to at most `limit` characters as a reader counts them (grapheme
// clusters: a letter with its accents, an emoji with its modifiers), so that the limit never cuts
// a character in two. What is typed or pasted beyond the limit is left out, from the end of what
// was typed or pasted, a whole character at a time.
class CharacterLimit : public QValidator
{
    Q_OBJECT

public:
    explicit CharacterLimit(qsizetype limit, QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;

private:
    qsizetype m_limit;
};

} // namespace dialogs
