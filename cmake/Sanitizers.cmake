# SPDX-License-Identifier: MIT
# Checked builds, each made in a build folder of its own by the Makefile:
# - SANITIZE=ON (`make test SANITIZE=1`): AddressSanitizer, leaks included, and
#   UndefinedBehaviorSanitizer on every target. Any report stops the program, so a test that
#   causes one fails.
# - SANITIZE=thread (`make test SANITIZE=thread`): ThreadSanitizer on every target. Qt and the
#   system's libraries are not built with it: it sees their locks, but not their atomics.
# - FUZZING (`make fuzz`, clang only): AddressSanitizer and UndefinedBehaviorSanitizer plus
#   libFuzzer's coverage instrumentation, for the fuzz targets.
set(SANITIZE OFF CACHE STRING
    "Build with sanitizers: OFF, ON (AddressSanitizer and UndefinedBehaviorSanitizer) or thread (ThreadSanitizer)")
set_property(CACHE SANITIZE PROPERTY STRINGS OFF ON thread)
option(FUZZING "Build the fuzz targets for libFuzzer (needs clang)" OFF)

# Reports and debugging information name the files relative to the source folder, as the ordinary
# build's Debian flags do, wherever the checkout is.
if(SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer
                        -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.)
    add_link_options(-fsanitize=thread)
elseif(SANITIZE OR FUZZING)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.)
    add_link_options(-fsanitize=address,undefined)
endif()

if(FUZZING)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "Fuzzing needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
