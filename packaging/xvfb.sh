# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=sh
# The virtual X server of the packaging scripts, which source this file:
#   . "$here/xvfb.sh"; xvfb_baslat WxHxD TMP_DIR
# It exports DISPLAY and sets xpid, which the script's cleanup kills. The
# server picks a free display itself (-displayfd), so runs never collide.
xpid=""
xvfb_baslat() {
    exec 3>"$2/display"
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp >"$2/xvfb.log" 2>&1 &
    xpid=$!
    exec 3>&-
    i=0
    while [ ! -s "$2/display" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
    if [ ! -s "$2/display" ]; then
        echo "Xvfb başlamadı: $(cat "$2/xvfb.log")" >&2
        return 1
    fi
    DISPLAY=:$(cat "$2/display")
    export DISPLAY
}
