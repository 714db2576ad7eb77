# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash disable=SC2034
# FreeXL, static, over a small iconv of its own (freexl/iconv.c) that
# converts with the system's MultiByteToWideChar.
SOURCE=freexl
build() {
    cmake_cross "$WINDOWS_TOOLS/freexl" b "$2" -DFREEXL_SOURCE="$1"
}
