// SPDX-License-Identifier: MIT
#pragma once

#include <array>

namespace drill {

// The window's controls that the rules show, hide or caption, by their form names.
enum class Control {
    RichEdit1,
    Label1,
    Panel1,
    Edit1,
    Label2,
    Label3,
    Label4,
    Label5,
    Button1,
    Button2
};

inline constexpr std::array<Control, 10> Controls{
    Control::RichEdit1, Control::Label1, Control::Panel1, Control::Edit1,   Control::Label2,
    Control::Label3,    Control::Label4, Control::Label5, Control::Button1, Control::Button2,
};

// The quiz phase asks the questions; after the last answer the window is in the result phase for
// good, with the report and its two buttons.
enum class Phase { Quiz, Result };

// Whether `control` shows in `phase`. Label5, the score, shows in both.
bool ShowsIn(Control control, Phase phase);

} // namespace drill
