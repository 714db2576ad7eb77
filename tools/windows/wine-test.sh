#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the Windows build's tests under Wine, in a prefix of the build
# folder's own, then holds what the Windows build's spreadsheet readers make
# of the test workbooks against what the same readers built for Linux make
# of them: wine-test.sh BUILD JOBS
set -eu
build=$1
jobs=${2:-2}
root=$(cd "$(dirname "$0")/../.." && pwd)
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

# The Linux readers, built beside the prefix's first start.
fixtures="$root/tests/fixtures/io"
# The same sources as the Linux build's reader module.
(
    # shellcheck disable=SC2046
    g++ -std=c++20 -O1 -I"$root/src" "$root/tools/windows/okuyucu_dokumu.cpp" \
        "$root"/src/io/okuyucu/*.cpp "$root/src/io/hucre.cpp" "$root/src/store/tarih.cpp" \
        "$root/src/platform/dosya.cpp" "$root/src/platform/ortam.cpp" "$root/src/platform/posix.cpp" \
        $(pkg-config --cflags --libs liborcus-0.17 freexl zlib uuid) \
        -o "$build/okuyucu_dokumu_linux" > "$build/okuyucu_dokumu_linux.log" 2>&1
) &
native=$!

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Wine ortamı hazırlanıyor ($WINEPREFIX)"
    "$wine" wineboot --init >"$build/wineboot.log" 2>&1 || { cat "$build/wineboot.log" >&2; exit 1; }
    "$wineserver" -w
fi
# The documents' fonts beside the test programs, where the program looks
# for those it ships: the system's own, linked.
mkdir -p "$build/fonts"
for f in LiberationSans-Regular.ttf LiberationSans-Bold.ttf DejaVuSans.ttf; do
    for d in /usr/share/fonts/truetype/liberation2 /usr/share/fonts/truetype/liberation \
        /usr/share/fonts/truetype/dejavu; do
        if [ -f "$d/$f" ]; then
            ln -sf "$d/$f" "$build/fonts/$f"
            break
        fi
    done
done
if [ -s "$build/disarida_kalanlar.txt" ]; then
    echo "Wine altında çalışmayan birim testleri (henüz POSIX çağrılarına bağlı):"
    cat "$build/disarida_kalanlar.txt"
fi
(cd "$build" && ctest --output-on-failure -j "$jobs")

if ! wait "$native"; then
    cat "$build/okuyucu_dokumu_linux.log" >&2
    echo "HATA: okuyucuların Linux derlemesi yapılamadı." >&2
    exit 1
fi
cd "$fixtures"
books=$(ls ./*.xlsx ./*.xls | sed 's#^\./##')
# shellcheck disable=SC2086
"$build/okuyucu_dokumu_linux" $books > "$build/okuyucular_linux.txt"
# shellcheck disable=SC2086
"$wine" "$build/okuyucu_dokumu.exe" $books > "$build/okuyucular_windows.txt" 2> "$build/okuyucular_windows.log"
if ! cmp -s "$build/okuyucular_linux.txt" "$build/okuyucular_windows.txt"; then
    diff "$build/okuyucular_linux.txt" "$build/okuyucular_windows.txt" | head -n 40 >&2
    echo "HATA: Windows derlemesinin okuyucuları test çalışma kitaplarını Linux'takilerden başka okudu." >&2
    exit 1
fi
echo "Okuyucular: $(echo "$books" | wc -w) çalışma kitabı Windows'ta (Wine) Linux'takiyle bayt bayt aynı okundu."
