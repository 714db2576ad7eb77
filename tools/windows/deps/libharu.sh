# SPDX-License-Identifier: GPL-3.0-or-later
# libharu (libhpdf), the PDF library, static, with libpng and zlib.
SOURCE=libharu
INPUTS=libz-mingw-w64-dev
NEEDS=libpng
build() {
    cmake_cross "$1" b "$2" -DLIBHPDF_SHARED=OFF -DLIBHPDF_STATIC=ON -DLIBHPDF_EXAMPLES=OFF \
        -DCMAKE_FIND_ROOT_PATH="$PREFIX_libpng" -DCMAKE_POLICY_DEFAULT_CMP0074=NEW
}
