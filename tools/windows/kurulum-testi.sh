#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The installer under Wine, as a secretary's PC would see it: over a
# register an older version left in Documents, a silent install for every
# user; the program started from its Start-menu entry, its main window on
# the screen; a second start, which is told the program is already open;
# the install again over the first; a silent uninstall. The register is the
# same file, byte for byte, at every step, and its folder stays.
#   kurulum-testi.sh BUILD
set -eu
build=$(cd "$1" && pwd)
setup=$(cat "$build/kurulum-adi")
[ -f "$setup" ] || { echo "HATA: kurulum yok: $setup (make windows)" >&2; exit 1; }
# shellcheck source=wine-ortam.sh
wine_build=$build
. "$(dirname "$0")/wine-ortam.sh"

fail() { echo "HATA: kurulum testi: $*" >&2; exit 1; }
ok() { echo "  tamam: $*"; }
# The id of a viewable top-level window whose title begins with $1.
window() {
    for id in $(xwininfo -root -tree 2>/dev/null | grep -F "\"$1" | awk '{print $1}'); do
        xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable" && { echo "$id"; return 0; }
    done
    return 1
}
wait_window() { # title seconds
    n=0
    while [ "$n" -lt $(($2 * 4)) ]; do
        window "$1" >/dev/null && return 0
        sleep 0.25
        n=$((n + 1))
    done
    return 1
}
# The register and the other files at the top of its folder (the program
# adds its lock and backups beside them).
sums() { (cd "$1" && find . -maxdepth 1 -type f -name '*.csv' | sort | xargs -r sha256sum); }

app="$WINEPREFIX/drive_c/Program Files/Rudodedi"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Rudodedi Kayıtları.lnk"
desk="$WINEPREFIX/drive_c/users/Public/Desktop/Rudodedi Kayıtları.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Rudodedi'
folder="$wine_user_dir/Documents/KUVRA Rudodedi"
title="MERZAL v6"
start=$(date +%s)

# Whatever an earlier run left.
"$wine" taskkill /F /IM rudodedi.exe >/dev/null 2>&1 || true
[ -f "$app/Kaldır.exe" ] && { "$wine" "$app/Kaldır.exe" /AllUsers /S; "$wineserver" -w; }
rm -rf "$folder" "$app" "$wine_user_dir/hata_log.txt"

# The register an older version kept, with a backup beside it.
mkdir -p "$folder"
"$wine" "$build/uret_kayitlar.exe" 50 "$(printf '%s' "$folder/rudodedi_kayitlari.csv")" ||
    fail "kayıt dosyası yazılamadı"
cp "$folder/rudodedi_kayitlari.csv" "$folder/eski-surumun-dosyasi.csv"
before=$(sums "$folder")

"$wine" "$setup" /S || fail "sessiz kurulum başarısız ($?)"
"$wineserver" -w
[ -f "$app/bin/rudodedi.exe" ] && [ -f "$app/lib/tcl8.6/init.tcl" ] && [ -f "$app/Kaldır.exe" ] ||
    fail "program dosyaları kurulmadı"
[ -f "$menu" ] && [ -f "$desk" ] || fail "Başlat menüsü ya da masaüstü kısayolu yok"
"$wine" reg query "$key" /v DisplayVersion >/dev/null 2>&1 || fail "kaldırma kaydı yok ($key)"
[ "$(sums "$folder")" = "$before" ] || fail "kurulum kayıt klasörüne dokundu"
ok "sessiz kurulum ($(du -sh "$app" | cut -f1)), kısayollar, kaldırma kaydı"

# Started as Explorer starts it: from the Start-menu entry, in its working folder.
"$wine" start "$(printf '%s' 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Rudodedi Kayıtları.lnk')"
wait_window "$title" 90 || { xwininfo -root -tree | head -n 40 >&2; fail "ana pencere ekranda görünmedi"; }
ok "kurulan program Başlat menüsünden açıldı, ana pencere ekranda ($(($(date +%s) - start)) s)"
# Its working folder, where the log goes, is the user's own (Wine keeps a
# process's Unix working folder at its Windows one).
pid=$(pgrep -n -f 'Rudodedi.bin.rudodedi\.exe') || fail "programın süreci bulunamadı"
[ "$(readlink "/proc/$pid/cwd")" = "$wine_user_dir" ] ||
    fail "çalışma klasörü $(readlink "/proc/$pid/cwd"), beklenen kullanıcının klasörü $wine_user_dir"
ok "çalışma klasörü kullanıcının klasörü (%USERPROFILE%)"

# A second start is told so, and leaves the first alone.
"$wine" "$app/bin/rudodedi.exe" &
second=$!
wait_window "Program Zaten A" 60 || fail "ikinci açılış \"Program Zaten Açık\" kutusunu göstermedi"
window "$title" >/dev/null || fail "ikinci açılış ilk pencereyi kapattı"
ok "ikinci açılış: \"Program Zaten Açık\""
"$wine" taskkill /F /IM rudodedi.exe >/dev/null 2>&1 || true
wait "$second" 2>/dev/null || true
"$wineserver" -w
[ "$(sums "$folder")" = "$before" ] ||
    fail "program açılıp kapanınca kayıt dosyası değişti"
[ ! -e "$app/bin/hata_log.txt" ] || fail "günlük program klasörüne yazıldı"

# Installed again over the first, as a newer version would be.
"$wine" "$setup" /S || fail "ikinci kurulum başarısız"
"$wineserver" -w
[ -f "$app/bin/rudodedi.exe" ] || fail "ikinci kurulumdan sonra program yok"
[ "$(sums "$folder")" = "$before" ] ||
    fail "yeniden kurulum kayıt dosyasına dokundu"
ok "yeniden kurulum: kayıt dosyası aynı"

"$wine" "$app/Kaldır.exe" /AllUsers /S || fail "sessiz kaldırma başarısız"
"$wineserver" -w
n=0
while [ -e "$app" ] && [ "$n" -lt 40 ]; do sleep 0.25; n=$((n + 1)); done
[ ! -e "$app" ] || fail "kaldırma program klasörünü bıraktı: $(ls "$app")"
[ ! -e "$menu" ] && [ ! -e "$desk" ] || fail "kaldırma kısayolları bıraktı"
! "$wine" reg query "$key" >/dev/null 2>&1 || fail "kaldırma kaydı duruyor"
[ "$(sums "$folder")" = "$before" ] ||
    fail "kaldırma kayıt klasörüne dokundu"
ok "sessiz kaldırma: program, kısayollar ve kaydı gitti; kayıt klasörü yerinde"
echo "Kurulum testi: $(basename "$setup") $(du -h "$setup" | cut -f1), $(($(date +%s) - start)) s"
