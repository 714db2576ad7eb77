#!/bin/sh
# Screenshot of the main window over a generated demo register:
#   tools/screenshot-main.sh BUILD_DIR OUT.png
set -eu
build=$(cd "$1" && pwd)
out=$2
tmp=$(mktemp -d)
trap 'kill $xpid 2>/dev/null || true; rm -rf "$tmp"' EXIT
disp=:$(( 150 + $$ % 100 ))
Xvfb "$disp" -screen 0 1600x900x24 >/dev/null 2>&1 &
xpid=$!
sleep 1
mkdir -p "$tmp/home/Documents/KUVRA Rudodedi"
"$build/bench/liste/uret_kayitlar" 60 "$tmp/home/Documents/KUVRA Rudodedi/rudodedi_kayitlari.csv"
(cd "$tmp" && DISPLAY=$disp HOME=$tmp/home "$build/rudodedi" & echo $! > "$tmp/pid")
sleep 3
geom=$(DISPLAY=$disp xwininfo -root -tree | awk '/"MERZAL v6/ {print $(NF-1)}' | head -n 1)
DISPLAY=$disp import -window root -crop "${geom%%+*}+0+0" "$out"
kill "$(cat "$tmp/pid")"
