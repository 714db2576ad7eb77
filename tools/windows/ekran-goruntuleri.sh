#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The user guide's pictures of the Windows program under Wine, on the
# office's three screen sizes: the program's tree as the installer lays it
# out (make windows), over a register of generated records, with a window
# manager for the title bars. Wine is kept from the machine's own fonts, so
# the windows show only what the program brings (as on a Windows PC without
# them) and Wine's own.
#   tools/windows/ekran-goruntuleri.sh BUILD OUT_DIR
#   -> OUT_DIR/windows-1280x1024.png, windows-1366x768.png, windows-1920x1080.png
set -eu
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
exe="$build/kurulum-agaci/bin/rudodedi.exe"
[ -f "$exe" ] || { echo "HATA: $exe yok (make windows)" >&2; exit 1; }

if [ -z "${WINE_SCREEN:-}" ]; then
    for size in 1280x1024 1366x768 1920x1080; do
        WINE_SCREEN=$size "$0" "$build" "$out"
    done
    exit 0
fi

# shellcheck source=wine-ortam.sh
wine_build=$build
. "$here/wine-ortam.sh"
fonts="$build/wine-yazi-tipleri"
mkdir -p "$fonts"
printf '<?xml version="1.0"?>\n<fontconfig><cachedir>%s</cachedir></fontconfig>\n' "$fonts" > "$fonts/fonts.conf"

folder="$wine_user_dir/Documents/KUVRA Rudodedi"
rm -rf "$folder"
mkdir -p "$folder"
FONTCONFIG_FILE="$fonts/fonts.conf" "$wine" "$build/uret_kayitlar.exe" 300 "$folder/rudodedi_kayitlari.csv"

xsetroot -solid '#3a6ea5' 2>/dev/null || true
HOME="$wine_build/wine-ev" openbox --sm-disable >"$build/openbox.log" 2>&1 &
wm=$!
sleep 1
(cd "$wine_user_dir" && FONTCONFIG_FILE="$fonts/fonts.conf" "$wine" "$exe") &
app=$!
n=0
until xwininfo -root -tree | grep -q '"MERZAL v6'; do
    n=$((n + 1))
    [ "$n" -lt 240 ] || { echo "HATA: ana pencere görünmedi" >&2; exit 1; }
    sleep 0.25
done
# The list filled and drawn.
sleep 3
import -window root "$out/windows-$WINE_SCREEN.png"
echo "$out/windows-$WINE_SCREEN.png"
"$wine" taskkill /F /IM rudodedi.exe >/dev/null 2>&1 || true
wait "$app" 2>/dev/null || true
kill "$wm" 2>/dev/null || true
