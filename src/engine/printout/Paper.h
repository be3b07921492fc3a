// SPDX-License-Identifier: MIT
#pragma once

namespace printout {

// The paper the default destination prints on, as its saved options choose it, and the margins
// it cannot print in; lengths in millimetres.
struct Paper
{
    double Width = 0;
    double Length = 0;
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
};

} // namespace printout
