#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the missing Debian packages of tools/debian-packages.txt and makes
# sure the locales the tests run under exist.
set -eu
here=$(dirname "$0")
as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}
missing=""
for p in $(grep -v '^#' "$here/debian-packages.txt"); do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing="$missing $p"
    fi
done
if [ -n "$missing" ]; then
    echo "Eksik paketler kuruluyor:$missing"
    as_root apt-get update -qq
    # shellcheck disable=SC2086
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
fi
# The Unicode tests also run under a Turkish locale, where case mapping differs.
need_gen=0
for loc in tr_TR.UTF-8 C.UTF-8; do
    norm=$(echo "$loc" | tr 'A-Z' 'a-z' | sed 's/utf-8/utf8/')
    if ! locale -a 2>/dev/null | tr 'A-Z' 'a-z' | grep -qx "$norm"; then
        need_gen=1
    fi
done
if [ "$need_gen" -eq 1 ]; then
    as_root sh -c "grep -q '^tr_TR.UTF-8 UTF-8' /etc/locale.gen || echo 'tr_TR.UTF-8 UTF-8' >> /etc/locale.gen; locale-gen >/dev/null"
fi
