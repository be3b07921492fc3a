# SPDX-License-Identifier: MIT
# The Windows program's tests, which live in a cross build of their own (`make test` builds it in
# build-windows/ and names it here as WINDOWS_TESTS_DIR), run by this build's CTest among its own
# tests: one run, one summary, and the Windows tests' waits on Wine shared out with the others'.
# CTest reads that build's list of tests at each run.
set(WINDOWS_TESTS_DIR "" CACHE PATH "The Windows build, whose tests this build's CTest runs too")
if(WINDOWS_TESTS_DIR)
    set(windows_tests ${PROJECT_BINARY_DIR}/windows-tests.cmake)
    file(CONFIGURE OUTPUT ${windows_tests} @ONLY CONTENT [[
if(EXISTS "@WINDOWS_TESTS_DIR@/CTestTestfile.cmake")
    subdirs("@WINDOWS_TESTS_DIR@")
else()
    message("The Windows tests are not built: `make test` builds them in @WINDOWS_TESTS_DIR@.")
endif()
]])
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${windows_tests})
endif()
