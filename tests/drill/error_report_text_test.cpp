// SPDX-License-Identifier: MIT
#include "drill/Texts.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

// The error report ends its message with a full stop, never with two.
TEST(ErrorReportText, AFullStopUnlessThereIsOne)
{
    for (const auto &[message, shown] :
         { std::pair{ "There is no default printer currently selected",
                      "There is no default printer currently selected." },
           std::pair{ "'abc' is not a valid integer value.",
                      "'abc' is not a valid integer value." },
           std::pair{ "", "." } }) {
        EXPECT_EQ(drill::ErrorReportText(message), std::string(shown));
    }
}
