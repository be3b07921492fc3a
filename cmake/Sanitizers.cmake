# SPDX-License-Identifier: MIT
# Checked builds, each made in a build folder of its own by the Makefile:
# - SANITIZE (`make test SANITIZE=1`): AddressSanitizer, leaks included, and
#   UndefinedBehaviorSanitizer on every target. Any report stops the program, so a test that
#   causes one fails.
# - FUZZING (`make fuzz`, clang only): the same sanitizers plus libFuzzer's coverage
#   instrumentation, for the fuzz targets.
option(SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(FUZZING "Build the fuzz targets for libFuzzer (needs clang)" OFF)

if(SANITIZE OR FUZZING)
    # Reports and debugging information name the files relative to the source folder, as the
    # ordinary build's Debian flags do, wherever the checkout is.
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
