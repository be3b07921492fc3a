// SPDX-License-Identifier: MIT
#pragma once

#include <exception>

class QString;

namespace dialogs {

// Reports an error the program cannot handle itself: a modal box with the application title as
// caption, an error icon, the message and an "OK" button. A message that does not end with a
// full stop gets one.
void ShowErrorReport(const QString &message);
void ShowErrorReport(const std::exception &error);

// Runs an event handler; an exception it raises is shown with ShowErrorReport, and the program
// carries on from there. Gives false when the handler did not finish.
template <typename Handler>
bool ReportingErrors(Handler &&handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception &error) {
        ShowErrorReport(error);
        return false;
    }
}

} // namespace dialogs
