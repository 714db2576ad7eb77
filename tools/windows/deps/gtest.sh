# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash disable=SC2034
# GoogleTest from Debian's own source copy.
INPUTS=googletest
build() {
    cmake_cross /usr/src/googletest b "$2" -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=OFF
}
