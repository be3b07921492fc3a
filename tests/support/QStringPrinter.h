#pragma once

#include <QString>

#include <ostream>

// Lets GoogleTest show a QString (and so a QStringList) as its text.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
