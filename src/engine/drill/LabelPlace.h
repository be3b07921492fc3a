// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>

namespace drill {

// Labels take the width of their caption. One that would then run past the right edge of the
// window's client area (the final score of a long quiz) moves left to stay whole: gives the left
// edge of a label `width` wide that stands at `left`, in an area `areaWidth` wide.
inline int LabelLeft(int left, int width, int areaWidth)
{
    return std::min(left, areaWidth - width);
}

} // namespace drill
