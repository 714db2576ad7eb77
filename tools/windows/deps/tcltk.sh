# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash disable=SC2034
# Tcl and Tk, static, with their script libraries (lib/tcl8.6, lib/tk8.6,
# lib/tcl8), which a program must ship beside it. Tk builds against Tcl's
# source tree, so both come in one step.
SOURCE="tcl8.6 tk8.6"
build() {
    local p=$2 tk
    (cd "$1/win" && ./configure --host="$HOST" --prefix="$p" --enable-64bit --enable-threads --disable-shared &&
        make -j "$JOBS" && make install)
    tk=$(fetch_source tk8.6)
    # Tk's own fixes for Windows (tools/windows/tcltk/*.patch).
    for fix in "$WINDOWS_TOOLS"/tcltk/*.patch; do
        patch -d "$tk" -p1 --forward < "$fix"
    done
    (cd "$tk/win" && ./configure --host="$HOST" --prefix="$p" --enable-64bit --enable-threads --disable-shared \
        --with-tcl="$1/win" && make -j "$JOBS" && make install)
    # A static Tk needs its resources (cursors, icons) linked into the program.
    mkdir -p "$p/lib/tk-res"
    cp "$tk/win/rc/"* "$p/lib/tk-res/"
}
