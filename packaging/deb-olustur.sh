#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a configured and built tree:
#   packaging/deb-olustur.sh BUILD_DIR OUT_DIR
# The tree must have been configured with CMAKE_INSTALL_PREFIX=/usr. Depends
# and Recommends come from the libraries the program and the spreadsheet
# reader module really link (dpkg-shlibdeps), plus the Tcl packages and the
# fonts that the program loads at run time (packaging/debian/control).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)

# The layout dpkg-shlibdeps expects: the files under debian/<package>/.
work=$build/deb
stage=$work/src/debian/rudodedi
rm -rf "$work"
mkdir -p "$stage"

# Dates inside the package follow the changelog, so a rebuild is identical.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$here/debian/changelog" -S Timestamp)
export SOURCE_DATE_EPOCH
version=$(dpkg-parsechangelog -l "$here/debian/changelog" -S Version)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)

DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
# Stripped as Debian's own tools strip: no symbols, no compiler notes.
strip --remove-section=.comment --remove-section=.note "$stage/usr/bin/rudodedi"

doc=$stage/usr/share/doc/rudodedi
mkdir -p "$doc"
install -m 0644 "$here/debian/copyright" "$doc/copyright"
gzip -9 -n -c "$here/debian/changelog" >"$doc/changelog.gz"
chmod 0644 "$doc/changelog.gz"

cp "$here/debian/control" "$here/debian/changelog" "$work/src/debian/"
module=$stage/usr/lib/rudodedi/rudodedi-tablo.so
[ -f "$module" ] || { echo "deb-olustur: $module yok (liborcus/FreeXL bulunamadı mı?)" >&2; exit 1; }
strip --remove-section=.comment --remove-section=.note --strip-unneeded "$module"
mkdir -p "$stage/DEBIAN"
(
    cd "$work/src"
    dpkg-shlibdeps -Tdebian/substvars -dDepends debian/rudodedi/usr/bin/rudodedi \
        -dRecommends debian/rudodedi/usr/lib/rudodedi/rudodedi-tablo.so
    dpkg-gencontrol -prudodedi -P"$stage" -Tdebian/substvars -fdebian/files
)

# Modes and times as Debian expects them, whatever the umask was.
find "$stage" -type d -exec chmod 0755 {} +
find "$stage" -type f ! -path "$stage/usr/bin/*" -exec chmod 0644 {} +
chmod 0755 "$stage/usr/bin/rudodedi"
(cd "$stage" && find . -type f ! -path './DEBIAN/*' -printf '%P\0' | LC_ALL=C sort -z |
    xargs -0 md5sum) >"$stage/DEBIAN/md5sums"
chmod 0644 "$stage/DEBIAN/md5sums"
find "$stage" -newermt "@$SOURCE_DATE_EPOCH" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

deb=$out/rudodedi_${version}_${arch}.deb
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
echo "$deb"
