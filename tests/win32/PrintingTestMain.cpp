// SPDX-License-Identifier: MIT
// The main of the printing tests: a test program is also the printing process of the prints it
// asks for, as the program is (ReportPrintProcess).
#include "win32/ReportPrintProcess.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (win32::IsReportPrintProcess())
        return win32::RunReportPrintProcess();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
