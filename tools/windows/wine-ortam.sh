# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=sh
# Sourced by the Windows tests that need a display: a Wine prefix of the
# build folder's own for them, whose user folders (Documents, Desktop ...)
# are folders inside it, never links to the caller's home as Wine makes
# them, so that no test reaches a real register; a virtual X server; and
# `wineserver -k` at the end.
#   wine_build=BUILD; . wine-ortam.sh   sets WINEPREFIX, DISPLAY, wine, wineserver,
#                               wine_user_dir (the user's folder, Unix path)
wine_build=${wine_build:?set wine_build to the build folder before sourcing}
WINEPREFIX="$wine_build/wineprefix-gui"
# Without these a fresh prefix asks to install Mono and Gecko.
WINEDLLOVERRIDES="mscoree,mshtml="
WINEDEBUG=${WINEDEBUG:-fixme-all,err-all}
# Turkish texts in the ANSI calls as on a Turkish Windows (code page 1254).
LANG=tr_TR.UTF-8
LC_ALL=tr_TR.UTF-8
# Wine links the user folders to the home it finds when it makes them.
HOME="$wine_build/wine-ev"
mkdir -p "$HOME"
export WINEPREFIX WINEDLLOVERRIDES WINEDEBUG LANG LC_ALL HOME
unset WAYLAND_DISPLAY
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
[ -x "$wine" ] || { echo "HATA: wine64 yok: tools/setup.sh (make setup) çalışmalı." >&2; exit 1; }

wine_xvfb=""
wine_stop() {
    "$wineserver" -k 2>/dev/null || true
    [ -n "$wine_xvfb" ] && kill "$wine_xvfb" 2>/dev/null || true
}
trap wine_stop EXIT
trap 'exit 1' INT TERM

# The screen, as the office's largest: WINE_SCREEN=1366x768 for another.
wine_fd=$(mktemp "$wine_build/.xvfb-XXXXXX")
Xvfb -displayfd 1 -screen 0 "${WINE_SCREEN:-1920x1080}x24" -nolisten tcp >"$wine_fd" 2>/dev/null &
wine_xvfb=$!
for _ in $(seq 50); do [ -s "$wine_fd" ] && break; sleep 0.1; done
DISPLAY=:$(cat "$wine_fd")
rm -f "$wine_fd"
[ "$DISPLAY" != : ] || { echo "HATA: Xvfb başlamadı" >&2; exit 1; }
export DISPLAY

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Wine ortamı hazırlanıyor ($WINEPREFIX)"
    "$wine" wineboot --init >"$wine_build/wineboot-gui.log" 2>&1 ||
        { cat "$wine_build/wineboot-gui.log" >&2; exit 1; }
    "$wineserver" -w
fi
for d in "$WINEPREFIX"/drive_c/users/*; do
    [ "$(basename "$d")" = Public ] && continue
    wine_user_dir=$d
done
for link in "$wine_user_dir"/* "$WINEPREFIX/drive_c/users/Public"/*; do
    if [ -L "$link" ]; then
        rm "$link"
        mkdir "$link"
    fi
done
