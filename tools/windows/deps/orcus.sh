# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash disable=SC2034
# The parts of liborcus' parser library the readers use (SAX parser, zip
# archive). Its own build wants compiled boost, which Debian has not for
# MinGW; these parts need boost's and mdds' headers only.
SOURCE=liborcus
INPUTS="libboost-dev libmdds-dev libz-mingw-w64-dev"
build() {
    cmake_cross "$WINDOWS_TOOLS/orcus" b "$2" -DORCUS_SOURCE="$1"
}
