# SPDX-License-Identifier: MIT
# add_test_printer(FIXTURE ENVIRONMENT_VARIABLE [OPTION...]): a private CUPS scheduler with its test
# queue (tests/support/cups-test-server, started with the OPTIONs given), started and stopped by
# CTest as the fixture FIXTURE around the tests that require it. Sets ENVIRONMENT_VARIABLE, in the
# caller's scope, to what points CUPS clients at it (CUPS_SERVER, CUPS_SERVERROOT) and TestPrinter.h
# at its folder (TEST_PRINTER_DIR), for a test's ENVIRONMENT. Both builds use it: the Debian
# program's tests and the Windows program's, whose print jobs Wine hands to CUPS.
#
# TEST_PRINTER_CLEAN_ENVIRONMENT drops the variables that would override the scheduler's default
# printer, for a test's ENVIRONMENT_MODIFICATION.
set(TEST_PRINTER_CLEAN_ENVIRONMENT "PRINTER=unset:;LPDEST=unset:")

# Each scheduler lives in a short folder of its own in /tmp, named after the user, the build and
# the fixture, wherever the build is: a socket path holds at most 107 bytes, and a scheduler
# started as root runs its filters as user lp, which may not enter the build's folder.
function(add_test_printer fixture environment_variable)
    execute_process(COMMAND id -u OUTPUT_VARIABLE user_id OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(SHA1 build_and_fixture "${CMAKE_BINARY_DIR}/${fixture}")
    string(SUBSTRING ${build_and_fixture} 0 12 build_and_fixture)
    set(dir /tmp/quiz-printer-${user_id}-${build_and_fixture})
    set(server ${PROJECT_SOURCE_DIR}/tests/support/cups-test-server)
    add_test(NAME ${fixture}_start COMMAND ${server} start ${dir} ${ARGN})
    add_test(NAME ${fixture}_stop COMMAND ${server} stop ${dir})
    set_tests_properties(${fixture}_start PROPERTIES
        FIXTURES_SETUP ${fixture} LABELS printer TIMEOUT 60)
    set_tests_properties(${fixture}_stop PROPERTIES
        FIXTURES_CLEANUP ${fixture} LABELS printer TIMEOUT 60)
    set(${environment_variable}
        "CUPS_SERVER=${dir}/cups.sock;CUPS_SERVERROOT=${dir}/conf;TEST_PRINTER_DIR=${dir}"
        PARENT_SCOPE)
endfunction()
