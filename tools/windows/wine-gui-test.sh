#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build's GUI tests under Wine on a virtual X server, one
# program after another under one Wine server (as on Linux, where they run
# one at a time: they share the display and its keyboard focus), then the
# installer's test: wine-gui-test.sh BUILD
set -eu
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
start=$(date +%s)
# shellcheck source=wine-ortam.sh
wine_build=$build
. "$here/wine-ortam.sh"

# Tcl's and Tk's scripts from the Tcl/Tk build, the Tcl packages from
# Debian's, as Windows paths (Wine's drive Z: is /).
tcltk=$(sed -n 's/^set(RD_WIN_TCLTK "\(.*\)")$/\1/p' "$build/deps.cmake")
[ -d "$tcltk/lib/tcl8.6" ] || { echo "HATA: $build/deps.cmake: Tcl/Tk yok" >&2; exit 1; }
TCL_LIBRARY="Z:$tcltk/lib/tcl8.6"
TK_LIBRARY="Z:$tcltk/lib/tk8.6"
TCLLIBPATH="Z:/usr/share/tcltk"
export TCL_LIBRARY TK_LIBRARY TCLLIBPATH

if [ -s "$build/gui_disarida_kalanlar.txt" ]; then
    echo "Wine altında çalışmayan GUI testleri:"
    cat "$build/gui_disarida_kalanlar.txt"
fi
failed=""
count=0
# Each line: a program, then the cases it leaves out (a gtest filter).
while read -r prog cases; do
    [ -n "$prog" ] || continue
    t0=$(date +%s)
    # Each in a folder of its own, where its log and files go.
    work="$build/gui-calisma/$prog"
    rm -rf "$work"
    mkdir -p "$work"
    # A window that waits for what never comes fails the program, not the run.
    if (cd "$work" && timeout 600 "$wine" "$build/$prog.exe" --gtest_brief=1 ${cases:+--gtest_filter="$cases"} >"$work/cikti.txt" 2>&1); then
        echo "  $prog: geçti ($(grep -o '[0-9]* tests\? from' "$work/cikti.txt" | tail -n 1 | cut -d' ' -f1) test, $(($(date +%s) - t0)) s)"
    else
        failed="$failed $prog"
        tail -n 60 "$work/cikti.txt" >&2
        echo "  $prog: BAŞARISIZ ($(($(date +%s) - t0)) s)" >&2
    fi
    count=$((count + 1))
done < "$build/gui_testleri.txt"
[ -z "$failed" ] || { echo "HATA: Wine altında başarısız GUI testleri:$failed" >&2; exit 1; }
echo "GUI testleri Wine altında: $count program, $(($(date +%s) - start)) s"

"$here/kurulum-testi.sh" "$build"
