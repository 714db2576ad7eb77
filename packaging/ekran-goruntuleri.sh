#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Remakes the user guide's screenshots: the program's windows over a demo
# register, under a virtual X server with a window manager, so that windows
# show their title bars as on a desktop.
#   packaging/ekran-goruntuleri.sh BUILD_DIR OUT_DIR
set -eu
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=packaging/xvfb.sh
. "$here/xvfb.sh"
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
driver=$build/packaging/rudodedi-ekran-goruntuleri
[ -x "$driver" ] || { echo "$driver yok" >&2; exit 1; }

tmp=$(mktemp -d /tmp/rudodedi-ekran-XXXXXX)
wpid=""
cleanup() {
    [ -n "$wpid" ] && kill "$wpid" 2>/dev/null || true
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT

# EKRAN=WxH looks at the windows on another screen size.
xvfb_baslat "${EKRAN:-1600x1000}x24" "$tmp"
# A plain grey desktop behind the windows.
xsetroot -solid '#5a6670' 2>/dev/null || true
HOME=$tmp openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
wpid=$!
sleep 1

# Dates and the calendars follow the Turkish locale where it exists.
LC_ALL=tr_TR.UTF-8 "$driver" "$out"
