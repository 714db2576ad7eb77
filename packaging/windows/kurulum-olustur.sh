#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Lays out the Windows program's tree and builds its installer:
#   kurulum-olustur.sh EXE ICO TCLTK_PREFIX VERSION OUT_DIR
# The tree, as the installed program finds it:
#   bin/rudodedi.exe         Tcl looks for its library in ../lib/tcl8.6
#   lib/tcl8.6 tk8.6 tcl8    Tcl's and Tk's scripts (clock needs tcl8's msgcat)
#   lib/<package>            the tklib and tcllib packages the program loads,
#                            from Debian's packages, found through auto_path
#   share/rudodedi/fonts     the fonts the windows and the documents use,
#                            loaded privately by the program at start-up
#   share/doc/rudodedi       the licences
# and writes OUT_DIR/rudodedi-VERSION-kurulum.exe.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
exe=$1
ico=$2
tcltk=$3
version=$4
out=$(mkdir -p "$5" && cd "$5" && pwd)
stage=$out/kurulum-agaci
die() { echo "kurulum-olustur: $*" >&2; exit 1; }

rm -rf "$stage"
mkdir -p "$stage/bin" "$stage/lib" "$stage/share/rudodedi/fonts" "$stage/share/doc/rudodedi"
x86_64-w64-mingw32-strip -o "$stage/bin/rudodedi.exe" "$exe"
cp "$ico" "$stage/bin/rudodedi.ico"

# Tcl's and Tk's libraries, without Tk's demos.
for d in tcl8.6 tk8.6 tcl8; do
    [ -d "$tcltk/lib/$d" ] || die "$tcltk/lib/$d yok"
    cp -R "$tcltk/lib/$d" "$stage/lib/"
done
rm -rf "$stage/lib/tk8.6/demos"

# The Tcl packages the program requires (app::GEREKLI_PAKETLER) and what
# they load: Plotchart uses math::fuzzy when it is there, as on Debian.
tcltk_share=/usr/share/tcltk
for p in tklib/plotchart tklib/widget tcllib/snit tcllib/math; do
    src=$(ls -d "$tcltk_share/${p%/*}"[0-9]*/"${p#*/}" 2>/dev/null | tail -n 1)
    [ -n "$src" ] && [ -f "$src/pkgIndex.tcl" ] || die "$tcltk_share/$p yok (Debian: tklib, tcllib)"
    cp -RL "$src" "$stage/lib/"
done

# The fonts: Liberation for the windows and the documents, DejaVu for the
# documents' characters Liberation lacks, Symbola for the buttons' symbols.
for f in liberation2/LiberationSans-Regular.ttf liberation2/LiberationSans-Bold.ttf \
         liberation2/LiberationSans-Italic.ttf liberation2/LiberationSans-BoldItalic.ttf \
         liberation2/LiberationMono-Regular.ttf liberation2/LiberationMono-Bold.ttf \
         dejavu/DejaVuSans.ttf dejavu/DejaVuSans-Bold.ttf ancient-scripts/Symbola_hint.ttf; do
    [ -f "/usr/share/fonts/truetype/$f" ] || die "/usr/share/fonts/truetype/$f yok (tools/setup.sh)"
    cp "/usr/share/fonts/truetype/$f" "$stage/share/rudodedi/fonts/"
done

# Licences, with Windows line ends so that Notepad shows them right.
crlf() { sed 's/\r*$/\r/' "$1" > "$2"; }
crlf "$root/LICENSE" "$stage/share/doc/rudodedi/LICENSE.txt"
for pkg in tcl8.6 tk8.6 tklib tcllib fonts-liberation2 fonts-dejavu-core fonts-symbola; do
    f=/usr/share/doc/$pkg/copyright
    # A machine set to leave documentation out has none.
    if [ -f "$f" ]; then
        crlf "$f" "$stage/share/doc/rudodedi/$pkg-copyright.txt"
    else
        echo "kurulum-olustur: UYARI: $f yok, kuruluma konmadı" >&2
    fi
done

name="rudodedi-$version-kurulum.exe"
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" -DOUT="$out/$name" \
    "$here/rudodedi.nsi" >&2
echo "$out/$name"
