# SPDX-License-Identifier: MIT
# ccache as the compiler launcher of every target, when it is installed (the `test` and `lint`
# groups install it): a build folder made afresh, or sources changed and changed back, compile
# only what the cache does not hold yet. Chosen once, when the build folder is first configured,
# so that installing ccache later (`make test` after `make run`) rebuilds nothing.
# `-DCMAKE_CXX_COMPILER_LAUNCHER=` goes without it.
if(NOT DEFINED CACHE{CMAKE_CXX_COMPILER_LAUNCHER})
    find_program(CCACHE ccache)
    set(launcher "")
    if(CCACHE)
        set(launcher ${CCACHE})
    endif()
    set(CMAKE_CXX_COMPILER_LAUNCHER "${launcher}" CACHE STRING "What every compile is started by")
endif()
