# SPDX-License-Identifier: MIT
# The cross build of the Windows program on Debian (`make windows`, in build-windows/): Debian's
# MinGW-w64 for 64-bit Windows, the variant with POSIX threads, whose C++ library has std::thread
# and std::mutex. Its windres compiles the resources. Libraries and headers are the target's own,
# under /usr/x86_64-w64-mingw32; programs run at build time are the host's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
