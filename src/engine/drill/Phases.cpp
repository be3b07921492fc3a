// SPDX-License-Identifier: MIT
#include "drill/Phases.h"

namespace drill {

// Sorts the controls by phase: the score label shows in both, the report and its buttons only with
// the result, the others only during the quiz.
bool ShowsIn(Control control, Phase phase)
{
    switch (control) {
    case Control::Label5:
        return true;
    case Control::RichEdit1:
    case Control::Button1:
    case Control::Button2:
        return phase == Phase::Result;
    case Control::Label1:
    case Control::Panel1:
    case Control::Edit1:
    case Control::Label2:
    case Control::Label3:
    case Control::Label4:
        break;
    }
    return phase == Phase::Quiz;
}

} // namespace drill
