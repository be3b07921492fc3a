// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>

#include <string>
#include <vector>

// Answers whose text, written in `font` from the answer column at 200 points, ends less than
// `shortBy` points before a tab stop: the stop at 300 points, and the default stops past it,
// every 60 points (80 layout pixels at 96 dpi). Each is "page " and a word of x and i.
std::vector<std::string> AnswersEndingJustShortOfAStop(const QFont &font, double shortBy);
