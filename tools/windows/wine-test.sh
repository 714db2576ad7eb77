#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the Windows build's tests under Wine, in a prefix of the build
# folder's own: wine-test.sh BUILD JOBS
set -eu
build=$1
jobs=${2:-2}
WINEPREFIX="$build/wineprefix"
# Without these a fresh prefix asks to install Mono and Gecko.
WINEDLLOVERRIDES="mscoree,mshtml="
WINEDEBUG=${WINEDEBUG:-fixme-all}
export WINEPREFIX WINEDLLOVERRIDES WINEDEBUG
# Console programs only: no display, whatever the caller has.
unset DISPLAY WAYLAND_DISPLAY
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
[ -x "$wine" ] || { echo "HATA: wine64 yok: tools/setup.sh (make setup) çalışmalı." >&2; exit 1; }
stop() { "$wineserver" -k 2>/dev/null || true; }
trap stop EXIT
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Wine ortamı hazırlanıyor ($WINEPREFIX)"
    "$wine" wineboot --init >"$build/wineboot.log" 2>&1 || { cat "$build/wineboot.log" >&2; exit 1; }
    "$wineserver" -w
fi
if [ -s "$build/disarida_kalanlar.txt" ]; then
    echo "Wine altında çalışmayan birim testleri (henüz POSIX çağrılarına bağlı):"
    cat "$build/disarida_kalanlar.txt"
fi
cd "$build"
ctest --output-on-failure -j "$jobs"
