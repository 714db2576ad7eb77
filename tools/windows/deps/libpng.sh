# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash disable=SC2034
# libpng, static, for the PDF library's images (Debian has no MinGW build
# of it); zlib is Debian's libz-mingw-w64-dev.
SOURCE=libpng1.6
INPUTS=libz-mingw-w64-dev
build() {
    cmake_cross "$1" b "$2" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DPNG_HARDWARE_OPTIMIZATIONS=ON -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON
}
