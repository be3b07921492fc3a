// SPDX-License-Identifier: MIT
#include "AnswersNearStops.h"

#include <QFontMetricsF>
#include <QString>

using namespace Qt::StringLiterals;

namespace {

// Finds test answers by measuring candidates built from wide and narrow letters, and keeps the
// first that fits for each stop.
constexpr double AnswerColumnPoints = 200;

} // namespace

std::vector<std::string> AnswersEndingJustShortOfAStop(const QFont &font, double shortBy)
{
    const QFontMetricsF metrics(font);
    const double pointsPerPixel = 72.0 / metrics.fontDpi();
    std::vector<std::string> answers;
    for (const double stop : { 300.0, 360.0, 420.0 }) {
        // A stop that no candidate fits adds nothing, so callers check that three answers came
        // back.
        bool found = false;
        for (int xs = 0; xs < 40 && !found; ++xs) {
            for (int is = 0; is < 10 && !found; ++is) {
                const QString answer = u"page "_s + QString(xs, u'x') + QString(is, u'i');
                const double end =
                        AnswerColumnPoints + metrics.horizontalAdvance(answer) * pointsPerPixel;
                // For the stop at 300 and a `shortBy` of 2, the end must lie between 298 and 300,
                // both excluded.
                if (end < stop && end > stop - shortBy) {
                    answers.push_back(answer.toStdString());
                    found = true;
                }
            }
        }
    }
    return answers;
}
