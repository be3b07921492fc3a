# SPDX-License-Identifier: MIT
# Debian's build flags, hardening included (dpkg-buildflags with hardening=+all: stack
# protector, fortified C library calls, read-only relocations, bind-now), on every target of the
# ordinary build. The Debian package is made from such a build's program (`make package` from a
# build of its own, the package test from the tests' build), so the program a pupil installs is
# built the way the tests ran it, and `make run` and `make test` build it once. The sanitized and
# fuzzing builds go without: their sanitizers check what the hardened calls would.
include(CMakeDependentOption)
cmake_dependent_option(DEBIAN_BUILD_FLAGS "Build with Debian's hardening flags (dpkg-buildflags)"
    ON "NOT SANITIZE;NOT FUZZING" OFF)

if(DEBIAN_BUILD_FLAGS)
    find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
    foreach(kind CXXFLAGS CPPFLAGS LDFLAGS)
        # Run in the source folder, which the debugging information then names ".".
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                    ${DPKG_BUILDFLAGS} --get ${kind}
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
            COMMAND_ERROR_IS_FATAL ANY)
        separate_arguments(debian_${kind} UNIX_COMMAND "${flags}")
    endforeach()
    add_compile_options(${debian_CXXFLAGS} ${debian_CPPFLAGS})
    add_link_options(${debian_LDFLAGS})
endif()
