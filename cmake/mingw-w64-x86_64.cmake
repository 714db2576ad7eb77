# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (posix thread
# model, for std::thread): cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(RD_MINGW_HOST x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${RD_MINGW_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${RD_MINGW_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${RD_MINGW_HOST}-windres)
set(CMAKE_AR ${RD_MINGW_HOST}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${RD_MINGW_HOST}-gcc-ranlib-posix CACHE FILEPATH "")
# Libraries and headers for the target only; programs from the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${RD_MINGW_HOST})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Test programs run under Wine.
find_program(RD_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(RD_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${RD_WINE})
endif()
