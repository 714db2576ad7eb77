#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian package on this machine, runs the installed program
# under a virtual X server with an empty home folder, imports a workbook
# through the installed reader module, removes the package and checks that
# the user's register stayed as it was. Needs root (dpkg).
#   packaging/paket-testi.sh PAKET.deb BUILD_DIR
# BUILD_DIR holds the import driver packaging/rudodedi-paket-denetimi.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
deb=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
build=$(cd "$2" && pwd)
driver=$build/packaging/rudodedi-paket-denetimi
fixture=$here/../tests/fixtures/io/libreoffice.xlsx

# shellcheck source=packaging/xvfb.sh
. "$here/xvfb.sh"
tmp=$(mktemp -d /tmp/rudodedi-paket-testi-XXXXXX)
ppid=""
cleanup() {
    [ -n "$ppid" ] && kill "$ppid" 2>/dev/null || true
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
    echo "PAKET TESTİ BAŞARISIZ: $*" >&2
    exit 1
}
step() { echo "== $*"; }

[ "$(id -u)" -eq 0 ] || fail "dpkg için root gerekir"
[ -x "$driver" ] || fail "$driver yok"

step "kurulum: $(basename "$deb")"
if dpkg-query -W -f='${Status}' rudodedi 2>/dev/null | grep -q installed; then
    dpkg --purge rudodedi >/dev/null
fi
dpkg -i "$deb" >/dev/null || fail "dpkg -i"
dpkg-query -W -f='${Status}\n' rudodedi | grep -q 'install ok installed' || fail "paket kurulu görünmüyor"

step "kurulan dosyalar"
for f in /usr/bin/rudodedi /usr/lib/rudodedi/rudodedi-tablo.so \
    /usr/share/applications/rudodedi.desktop \
    /usr/share/icons/hicolor/scalable/apps/rudodedi.svg \
    /usr/share/icons/hicolor/48x48/apps/rudodedi.png \
    /usr/share/man/man1/rudodedi.1.gz /usr/share/man/tr/man1/rudodedi.1.gz \
    /usr/share/doc/rudodedi/copyright; do
    [ -f "$f" ] || fail "$f kurulmadı"
done
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate /usr/share/applications/rudodedi.desktop | grep -v '^.*: hint:' && fail "masaüstü girdisi geçersiz"
fi
[ "$(man -w rudodedi)" = /usr/share/man/man1/rudodedi.1.gz ] || fail "İngilizce kılavuz sayfası bulunmuyor"
[ "$(LANGUAGE= LC_MESSAGES=tr_TR.UTF-8 LANG=tr_TR.UTF-8 man -w rudodedi)" = /usr/share/man/tr/man1/rudodedi.1.gz ] ||
    fail "Türkçe kılavuz sayfası bulunmuyor"

step "sanal X sunucusu"
xvfb_baslat 1280x800x24 "$tmp" || fail "Xvfb başlamadı"

step "kurulan program, boş ev klasörüyle"
home=$tmp/home
mkdir -p "$home" "$tmp/run"
veri="$home/Documents/KUVRA Rudodedi"
(cd "$tmp/run" && HOME=$home exec /usr/bin/rudodedi >"$tmp/program.log" 2>&1) &
ppid=$!
i=0
while ! xwininfo -root -tree 2>/dev/null | grep -q '"MERZAL v6 (Takvimli Filtre)"'; do
    kill -0 "$ppid" 2>/dev/null || fail "program kapandı: $(cat "$tmp/program.log")"
    [ $i -lt 150 ] || fail "ana pencere görünmedi"
    sleep 0.1
    i=$((i + 1))
done
xwininfo -name "MERZAL v6 (Takvimli Filtre)" | grep -q 'Map State: IsViewable' ||
    fail "ana pencere görünür değil"
[ -d "$veri" ] || fail "$veri oluşturulmadı"
[ ! -e "$tmp/run/hata_log.txt" ] || fail "hata kaydı yazıldı: $(cat "$tmp/run/hata_log.txt")"
kill "$ppid"
wait "$ppid" 2>/dev/null || true
ppid=""

step "kurulan modülle .xlsx içe aktarma"
(cd "$tmp/run" && HOME=$home "$driver" /usr/bin/rudodedi "$fixture") || fail "içe aktarma"
kayitlar="$veri/rudodedi_kayitlari.csv"
[ -f "$kayitlar" ] || fail "kayıt dosyası yok"
grep -q 'Ayşe Kaya' "$kayitlar" || fail "içe aktarılan kayıt dosyada yok"
once=$(sha256sum <"$kayitlar")

step "paketin kaldırılması"
dpkg --purge rudodedi >/dev/null || fail "dpkg --purge"
for f in /usr/bin/rudodedi /usr/lib/rudodedi /usr/share/applications/rudodedi.desktop \
    /usr/share/man/man1/rudodedi.1.gz /usr/share/doc/rudodedi; do
    [ ! -e "$f" ] || fail "$f kaldırılmadı"
done
[ -f "$kayitlar" ] || fail "kaldırma kayıt dosyasını sildi"
[ "$(sha256sum <"$kayitlar")" = "$once" ] || fail "kaldırma kayıt dosyasını değiştirdi"

echo "PAKET TESTİ GEÇTİ"
