#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds the Windows build's libraries from Debian's source packages
# (and the few Debian ships as headers or MinGW binaries) into a cache
# outside the clone, and writes a CMake file naming them:
#   build-deps.sh OUT.cmake
# Each library is kept under <cache>/<name>-<key>: the key covers the
# versions apt serves of what it is made from, the cross compiler's version
# and its recipe (tools/windows/deps/<name>.sh), so a second run on the same
# machine builds nothing, and a new version from the archive builds anew.
#   RD_WIN_CACHE  the cache (default ${XDG_CACHE_HOME:-$HOME/.cache}/rudodedi-win)
#   JOBS          parallel jobs (default: the cores this process may use)
#   RD_WIN_SERIAL=1  one library after another (to time each on its own)
set -euo pipefail
out=${1:?usage: build-deps.sh OUT.cmake}
here=$(cd "$(dirname "$0")" && pwd)
cache=${RD_WIN_CACHE:-${XDG_CACHE_HOME:-${HOME:?HOME, XDG_CACHE_HOME ya da RD_WIN_CACHE gerekli}/.cache}/rudodedi-win}
JOBS=${JOBS:-$(nproc)}
export HOST=x86_64-w64-mingw32
export CC=$HOST-gcc-posix CXX=$HOST-g++-posix AR=$HOST-gcc-ar-posix RANLIB=$HOST-gcc-ranlib-posix
export JOBS TOOLCHAIN="$here/../../cmake/mingw-w64-x86_64.cmake" WINDOWS_TOOLS="$here"
export LC_ALL=C.UTF-8 SOURCE_DATE_EPOCH=0
# shellcheck source=deps/common.sh
. "$here/deps/common.sh"

# One recipe, in a process of its own so that any failing step stops it:
# build-deps.sh --recipe NAME WORK PREFIX
if [ "$out" = --recipe ]; then
    INPUTS=""; NEEDS=""; SOURCE=""
    # shellcheck disable=SC1090
    . "$here/deps/$2.sh"
    cd "$3"
    src=""
    [ -n "$SOURCE" ] && src=$(fetch_source "${SOURCE%% *}")
    build "$src" "$4"
    exit 0
fi
mkdir -p "$cache"
logs="$(dirname "$out")/win-deps-logs"
mkdir -p "$logs"

for tool in "$CC" "$CXX" cmake icupkg genccode dpkg-source; do
    command -v "$tool" >/dev/null || die "'$tool' yok: önce tools/setup.sh (make setup) çalışmalı."
done
# Every recipe sets INPUTS (what its key holds besides the recipe) and
# NEEDS (the libraries it builds on), and defines build SRC PREFIX.
declare -A key_of
toolchain_version=$(bin_version g++-mingw-w64-x86-64-posix)
recipe_key() { # name
    local name=$1 inputs="" n
    # shellcheck disable=SC1090
    INPUTS=""; NEEDS=""; SOURCE=""
    . "$here/deps/$name.sh"
    inputs="toolchain=$toolchain_version"
    [ -n "$SOURCE" ] && for n in $SOURCE; do inputs="$inputs $n=$(src_candidate "$n")"; done
    for n in $INPUTS; do inputs="$inputs $n=$(bin_version "$n")"; done
    for n in $NEEDS; do inputs="$inputs $n=${key_of[$n]}"; done
    echo "$inputs" | grep -Eq '=( |$)' && die "$name: bir girdinin sürümü bulunamadı ($inputs); deb-src girdileri eksik olabilir."
    { echo "$inputs"; cat "$here/deps/$name.sh" "$here/deps/common.sh"; [ -d "$here/$name" ] && find "$here/$name" -type f | sort | xargs cat; true; } |
        sha256sum | cut -c1-16
}

build_one() { # name
    local name=$1 k dir work start
    k=${key_of[$name]}
    dir="$cache/$name-$k"
    if [ -f "$dir/.tamam" ]; then
        echo "  $name: önbellekte ($(cat "$dir/.tamam"))"
        return 0
    fi
    work=$(mktemp -d "$cache/.work-$name-XXXXXX")
    rm -rf "$dir.part"
    start=$(date +%s)
    echo "  $name: derleniyor (günlük: $logs/$name.log)"
    # shellcheck disable=SC1090
    NEEDS=""; . "$here/deps/$name.sh"
    for n in $NEEDS; do export "PREFIX_$n=$cache/$n-${key_of[$n]}"; done
    if ! "$here/build-deps.sh" --recipe "$name" "$work" "$dir.part" > "$logs/$name.log" 2>&1; then
        grep -v -e "-- Install" -e "^-- Up-to-date" "$logs/$name.log" | hide_servers | tail -n 25 >&2
        rm -rf "$work" "$dir.part"
        die "$name derlenemedi; günlüğün tamamı: $logs/$name.log"
    fi
    rm -rf "$work"
    echo "$(( $(date +%s) - start )) s, $(du -sh "$dir.part" | cut -f1)" > "$dir.part/.tamam"
    mv "$dir.part" "$dir"
    echo "  $name: bitti ($(cat "$dir/.tamam"))"
}

# The order the keys need; chains that share nothing build side by side.
names="tcltk icu libpng libharu orcus freexl gtest"
for n in $names; do key_of[$n]=$(recipe_key "$n"); done
chains=("tcltk" "icu" "libpng libharu" "orcus freexl gtest")
echo "Windows bağımlılıkları ($cache):"
pids=()
for chain in "${chains[@]}"; do
    if [ -n "${RD_WIN_SERIAL:-}" ]; then
        for n in $chain; do build_one "$n"; done
        continue
    fi
    ( for n in $chain; do build_one "$n"; done ) &
    pids+=($!)
done
fail=0
for p in "${pids[@]+"${pids[@]}"}"; do wait "$p" || fail=1; done
[ "$fail" -eq 0 ] || die "bir ya da birkaç kitaplık derlenemedi (yukarıda)."

tmp="$out.tmp"
{
    echo "# Written by tools/windows/build-deps.sh: the cross-built libraries."
    for n in $names; do
        echo "set(RD_WIN_$(echo "$n" | tr a-z A-Z) \"$cache/$n-${key_of[$n]}\")"
    done
} > "$tmp"
mv "$tmp" "$out"
