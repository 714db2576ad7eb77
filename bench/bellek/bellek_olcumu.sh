#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Peak memory of the program per byte of the register it shows: starts the
# program over a register of MB megabytes of typical records (under the
# current display), waits until the list is filled and the program idles,
# and prints the peak resident size over the register's size.
#   bench/bellek/bellek_olcumu.sh build/rudodedi 100
set -eu
program=$(readlink -f "$1")
mb=${2:-100}
tmp=$(mktemp -d)
trap 'kill $pid 2>/dev/null || true; rm -rf "$tmp"' EXIT
data="$tmp/ev/Documents/KUVRA Rudodedi"
mkdir -p "$data"
awk -v bytes=$((mb * 1048576)) 'BEGIN {
    printf "ID,Öğrenci No,Adı Soyadı,Sınıf,Tarih,Olay Tipi,Açıklama,İşlem,1. Uyarı,2. Uyarı,3. Uyarı\r\n";
    n = 0; size = 0; srand(1);
    while (size < bytes) {
        line = sprintf("%08x-%04x-4%03x-8%03x-%012x,%d,Öğrenci Adı %d Soyadı,%d-%c,%02d-%02d-2024,GEÇ GELME,Derse %d dakika geç geldi; veliye bilgi verildi.,SÖZLÜ UYARI,1,,\r\n",
            n, n % 65536, n % 4096, n % 4096, n, 1000 + n % 9000, n, 9 + n % 4, 65 + n % 6, 1 + n % 28, 1 + n % 12, n % 40);
        printf "%s", line; size += length(line) + 8; n++;
    }
}' > "$data/rudodedi_kayitlari.csv"
size=$(stat -c %s "$data/rudodedi_kayitlari.csv")
cd "$tmp"
HOME="$tmp/ev" "$program" &
pid=$!
# Filled when the process has used no CPU for two seconds.
last=-1
while :; do
    sleep 2
    now=$(awk '{print $14 + $15}' /proc/$pid/stat)
    [ "$now" = "$last" ] && break
    last=$now
done
hwm=$(awk '/VmHWM/ {print $2 * 1024}' /proc/$pid/status)
echo "register $size bytes, peak resident $hwm bytes: $(awk -v a="$hwm" -v b="$size" 'BEGIN{printf "%.1f", a / b}') bytes per byte"
