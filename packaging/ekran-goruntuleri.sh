#!/bin/sh
# Remakes the user guide's screenshots: the program's windows over a demo
# register, under a virtual X server with a window manager, so that windows
# show their title bars as on a desktop.
#   packaging/ekran-goruntuleri.sh BUILD_DIR OUT_DIR
set -eu
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
driver=$build/packaging/rudodedi-ekran-goruntuleri
[ -x "$driver" ] || { echo "$driver yok" >&2; exit 1; }

tmp=$(mktemp -d /tmp/rudodedi-ekran-XXXXXX)
xpid=""
wpid=""
cleanup() {
    [ -n "$wpid" ] && kill "$wpid" 2>/dev/null || true
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT

exec 3>"$tmp/display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
xpid=$!
exec 3>&-
i=0
while [ ! -s "$tmp/display" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
[ -s "$tmp/display" ] || { echo "Xvfb başlamadı" >&2; exit 1; }
DISPLAY=:$(cat "$tmp/display")
export DISPLAY
# A plain grey desktop behind the windows.
xsetroot -solid '#5a6670' 2>/dev/null || true
HOME=$tmp openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
wpid=$!
sleep 1

# Dates and the calendars follow the Turkish locale where it exists.
LC_ALL=tr_TR.UTF-8 "$driver" "$out"
