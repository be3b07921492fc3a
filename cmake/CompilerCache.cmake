# SPDX-License-Identifier: MIT
# ccache as the compiler launcher of every target, when it is installed (the `test` and `lint`
# groups install it): a build folder made afresh, or sources changed and changed back, compile
# only what the cache does not hold yet. Paths under the source folder are taken relative to it
# (CCACHE_BASEDIR), and every build names its files relative to it in the debugging information,
# so one checkout's compiles serve another's, a clean clone's included. Chosen once, when the build
# folder is first configured, so that installing ccache later (`make test` after `make run`)
# rebuilds nothing. `-DCMAKE_CXX_COMPILER_LAUNCHER=` goes without it.
if(NOT DEFINED CACHE{CMAKE_CXX_COMPILER_LAUNCHER})
    find_program(CCACHE ccache)
    set(launcher "")
    if(CCACHE)
        set(launcher env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} ${CCACHE})
    endif()
    set(CMAKE_CXX_COMPILER_LAUNCHER "${launcher}" CACHE STRING "What starts every compile")
endif()
