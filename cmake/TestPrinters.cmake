# SPDX-License-Identifier: MIT
# add_test_printer(FIXTURE ENVIRONMENT_VARIABLE [SERVER SCRIPT] [OPTION...]): a private CUPS
# scheduler with its test queue (SCRIPT, by default tests/support/cups-test-server, started with
# the OPTIONs given), started and stopped by CTest as the fixture FIXTURE around the tests that
# require it. Sets ENVIRONMENT_VARIABLE, in the caller's scope, to what points CUPS clients at it
# (CUPS_SERVER, CUPS_SERVERROOT) and TestPrinter.h at its folder (TEST_PRINTER_DIR), for a test's
# ENVIRONMENT. Both builds use it: the Debian program's tests and the Windows program's, whose
# print jobs Wine hands to CUPS.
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
    cmake_parse_arguments(PARSE_ARGV 2 printer "" "SERVER" "")
    if(NOT printer_SERVER)
        set(printer_SERVER ${PROJECT_SOURCE_DIR}/tests/support/cups-test-server)
    endif()
    add_test(NAME ${fixture}_start
        COMMAND ${printer_SERVER} start ${dir} ${printer_UNPARSED_ARGUMENTS})
    add_test(NAME ${fixture}_stop COMMAND ${printer_SERVER} stop ${dir})
    set_tests_properties(${fixture}_start PROPERTIES
        FIXTURES_SETUP ${fixture} LABELS schedulers TIMEOUT 60)
    set_tests_properties(${fixture}_stop PROPERTIES
        FIXTURES_CLEANUP ${fixture} LABELS schedulers TIMEOUT 60)
    set(${environment_variable}
        "CUPS_SERVER=${dir}/cups.sock;CUPS_SERVERROOT=${dir}/conf;TEST_PRINTER_DIR=${dir}"
        PARENT_SCOPE)
endfunction()
