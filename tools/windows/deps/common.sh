# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash disable=SC2034
# Shared by build-deps.sh and the recipes in this folder.
die() { echo "HATA (Windows bağımlılıkları): $*" >&2; exit 1; }
hide_servers() { sed -E 's#[A-Za-z][A-Za-z0-9+.-]*://[^ ]*#<kaynak>#g'; }

# The source package versions apt serves, newest first.
src_versions() {
    apt-cache showsrc --only-source "$1" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -u | sort_versions
}
sort_versions() {
    local vs=() v i j t
    while read -r v; do vs+=("$v"); done
    for ((i = 0; i < ${#vs[@]}; i++)); do
        for ((j = i + 1; j < ${#vs[@]}; j++)); do
            if dpkg --compare-versions "${vs[j]}" gt "${vs[i]}"; then t=${vs[i]}; vs[i]=${vs[j]}; vs[j]=$t; fi
        done
    done
    for v in "${vs[@]}"; do echo "$v"; done
}
# The version apt would fetch: its candidate.
src_candidate() {
    local v
    v=$(apt-get source --print-uris -qq "$1" 2>/dev/null | awk '$2 ~ /\.dsc$/ {print $2; exit}')
    v=${v%.dsc}
    [ -n "$v" ] && { echo "${v#*_}"; return; }
    src_versions "$1" | head -n1
}
bin_version() { dpkg-query -W -f='${Version}' "$1" 2>/dev/null || die "Debian paketi '$1' kurulu değil (tools/debian-packages.txt)."; }

# Unpacks source package $1 into the current folder and prints the folder.
# A version whose files the archive no longer holds (it was superseded)
# gives way to the next one apt knows; one whose Debian part is missing is
# built from its upstream tarball alone.
fetch_source() {
    local pkg=$1 v ok="" d
    local versions
    versions=$(src_candidate "$pkg"; src_versions "$pkg")
    for v in $(echo "$versions" | awk '!seen[$0]++'); do
        mkdir -p "get-$pkg-$v" && cd "get-$pkg-$v" || die "$PWD/get-$pkg-$v oluşturulamadı"
        if apt-get source --download-only -qq "$pkg=$v" > ../fetch.log 2>&1; then
            if dpkg-source -x --no-check ./*.dsc src > ../unpack.log 2>&1; then
                ok=$PWD/src
                echo "Kaynak: $pkg $v" >&2
                cd ..
                break
            fi
        fi
        cd ..
    done
    if [ -z "$ok" ]; then
        for d in get-"$pkg"-*/; do
            local orig
            orig=$(ls "$d"*.orig.tar.* 2>/dev/null | grep -v '\.asc$' | head -n1 || true)
            if [ -n "$orig" ]; then
                mkdir -p "$d/src" && tar -xf "$orig" -C "$d/src" --strip-components=1 && ok=$(cd "$d/src" && pwd)
                echo "Not: $pkg için Debian yamaları alınamadı; yalnızca özgün kaynak kullanılıyor ($orig)." >&2
                break
            fi
        done
    fi
    [ -n "$ok" ] || { hide_servers < fetch.log >&2; die "'$pkg' kaynak paketi indirilemedi (apt-get source)."; }
    echo "$ok"
}

# A CMake project configured, built and installed for Windows: cmake_cross SRC BUILD PREFIX [ARGS...]
# C++ in the program's standard: under C++20 the standard library's string
# templates are instantiated in every object, and a library built for an
# older one would take them from whichever of the program's objects the
# linker meets first, with all that object needs.
cmake_cross() {
    local src=$1 b=$2 p=$3
    shift 3
    cmake -S "$src" -B "$b" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$p" -DBUILD_SHARED_LIBS=OFF -DCMAKE_CXX_STANDARD=20 "$@"
    cmake --build "$b" -j "$JOBS"
    cmake --install "$b"
}
