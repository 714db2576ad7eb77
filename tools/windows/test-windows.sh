#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows part of `make test`: Debian's source packages reachable, the
# libraries cross-built (or taken from the cache), the program's libraries
# and unit tests built for Windows and run under Wine:
#   test-windows.sh BUILD JOBS [--build-only]
set -eu
build=$1
jobs=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
start=$(date +%s)
mkdir -p "$build"
"$root/tools/windows/deb-src.sh"
JOBS=$jobs "$root/tools/windows/build-deps.sh" "$build/deps.cmake"
deps=$(date +%s)
cmake -S "$root/cmake/windows" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DRD_WIN_DEPS="$build/deps.cmake" > "$build/cmake.log" || { cat "$build/cmake.log" >&2; exit 1; }
cmake --build "$build" -j "$jobs"
built=$(date +%s)
[ "${3:-}" = --build-only ] && exit 0
"$root/tools/windows/wine-test.sh" "$build" "$jobs"
unit=$(date +%s)
# The installer, then the GUI tests and the installer's test on a display.
if [ -f "$build/program_disarida.txt" ]; then
    echo "UYARI: Windows programı derlenmedi ($(cat "$build/program_disarida.txt")):" \
        "kurulum, GUI testleri ve kurulum testi yapılmadı." >&2
else
    cmake --build "$build" -j "$jobs" --target rudodedi-kurulum
    "$root/tools/windows/wine-gui-test.sh" "$build"
fi
end=$(date +%s)
echo "Windows: kitaplıklar $((deps - start)) s, derleme $((built - deps)) s, Wine birim testleri $((unit - built)) s," \
    "kurulum, GUI ve kurulum testleri $((end - unit)) s; toplam $((end - start)) s"
