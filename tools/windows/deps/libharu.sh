# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash disable=SC2034
# libharu (libhpdf), the PDF library, static, with libpng and zlib. Its
# archive libhpdf.a carries both, so that the one library a build finds
# links as it does on Debian.
SOURCE=libharu
INPUTS=libz-mingw-w64-dev
NEEDS=libpng
build() {
    local p=$2
    cmake_cross "$1" b "$p" -DLIBHPDF_SHARED=OFF -DLIBHPDF_STATIC=ON -DLIBHPDF_EXAMPLES=OFF \
        -DCMAKE_FIND_ROOT_PATH="$PREFIX_libpng" -DCMAKE_POLICY_DEFAULT_CMP0074=NEW
    # Its install also copies bindings for other languages and its own
    # copies of the libraries it found.
    rm -rf "$p/if" "$p/lib/libz.dll.a" "$p/lib/libpng.a"
    printf 'create %s\naddlib %s\naddlib %s\naddlib %s\nsave\nend\n' "$p/lib/libhpdf.a" \
        "$p/lib/libhpdfs.a" "$PREFIX_libpng/lib/libpng16.a" /usr/x86_64-w64-mingw32/lib/libz.a |
        "$HOST-ar" -M
    "$HOST-ranlib" "$p/lib/libhpdf.a"
}
