// SPDX-License-Identifier: MIT
#include "drill/LabelPlace.h"

#include <gtest/gtest.h>

// A label sized to its caption stays where it stands while it fits in the window, and moves left
// just enough to end at the window's right edge when it would run past it.
TEST(LabelLeft, MovesLeftOnlyToStayWhole)
{
    struct Row
    {
        int left, width, areaWidth, expected;
    };
    for (const Row &row : { Row{ 504, 31, 611, 504 }, Row{ 504, 107, 611, 504 },
                            Row{ 504, 108, 611, 503 }, Row{ 504, 130, 611, 481 } }) {
        SCOPED_TRACE(row.width);
        EXPECT_EQ(drill::LabelLeft(row.left, row.width, row.areaWidth), row.expected);
    }
}
