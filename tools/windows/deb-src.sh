#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes Debian's source packages reachable: for every binary source the
# machine's apt already uses (the deb822 files under sources.list.d and
# sources.list), a matching deb-src entry beside it, then `apt-get update`.
# Nothing here names a server: every entry is derived from what is there.
# Runs again without change when the entries exist already.
set -eu
aptdir=${RD_APT_DIR:-/etc/apt}
out822="$aptdir/sources.list.d/rudodedi-deb-src.sources"
outlist="$aptdir/sources.list.d/rudodedi-deb-src.list"

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; elif command -v sudo >/dev/null 2>&1; then sudo "$@"; else
        echo "HATA: kaynak paket girdileri için yönetici (root) hakları gerekiyor: $*" >&2
        exit 1
    fi
}

# apt prints the servers it talks to; keep them out of logs.
hide_servers() { sed -E 's#[A-Za-z][A-Za-z0-9+.-]*://[^ ]*#<kaynak>#g'; }

# The deb822 stanzas whose Types hold "deb", again with Types: deb-src.
derive_822() {
    awk '
        function flush() {
            if (n > 0 && isdeb && !issrc && !off) {
                print "Types: deb-src"
                for (i = 1; i <= n; i++) if (tolower(key[i]) != "types") print line[i]
                print ""
            }
            n = 0; isdeb = 0; issrc = 0; off = 0
        }
        FNR == 1 { flush() }
        /^[ \t]*#/ { next }
        /^[ \t]*$/ { flush(); next }
        /^[ \t]/ { n++; key[n] = ""; line[n] = $0; next }
        {
            k = $0; sub(/:.*/, "", k); k = tolower(k)
            v = $0; sub(/^[^:]*:[ \t]*/, "", v)
            if (k == "enabled" && tolower(v) == "no") off = 1
            if (k == "types") {
                m = split(v, t, /[ \t]+/)
                for (i = 1; i <= m; i++) { if (t[i] == "deb") isdeb = 1; if (t[i] == "deb-src") issrc = 1 }
            }
            n++; key[n] = k; line[n] = $0
        }
        END { flush() }
    ' "$@"
}

# sources.list lines "deb [options] uri suite components", as deb-src,
# but for those a deb-src line already gives.
derive_list() {
    awk '
        { sub(/^[ \t]+/, "") }
        /^deb-src[ \t]/ { have[$0] = 1; next }
        /^deb[ \t]/ { sub(/^deb/, "deb-src"); want[++n] = $0 }
        END { for (i = 1; i <= n; i++) if (!(want[i] in have)) print want[i] }
    ' "$@"
}

sources822=""
for f in "$aptdir"/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$out822" ] && sources822="$sources822 $f"
done
lists=""
[ -f "$aptdir/sources.list" ] && lists="$aptdir/sources.list"
for f in "$aptdir"/sources.list.d/*.list; do
    [ -f "$f" ] && [ "$f" != "$outlist" ] && lists="$lists $f"
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
: > "$tmp/822"
: > "$tmp/list"
# shellcheck disable=SC2086
[ -n "$sources822" ] && derive_822 $sources822 > "$tmp/822"
# shellcheck disable=SC2086
[ -n "$lists" ] && derive_list $lists > "$tmp/list"
if [ ! -s "$tmp/822" ] && [ ! -s "$tmp/list" ]; then
    echo "HATA: apt kaynaklarında (sources.list, sources.list.d/*.sources) hiç 'deb' girdisi yok;" >&2
    echo "      kaynak paketler için deb-src girdileri türetilemedi." >&2
    exit 1
fi

changed=0
install_if_changed() { # new-file target
    if [ -s "$1" ]; then
        { echo "# Derived from this machine's apt sources for the Windows build's source packages."; cat "$1"; } > "$1.full"
        if ! cmp -s "$1.full" "$2"; then as_root cp "$1.full" "$2"; as_root chmod 644 "$2"; changed=1; fi
    elif [ -e "$2" ]; then
        as_root rm -f "$2"; changed=1
    fi
}
install_if_changed "$tmp/822" "$out822"
install_if_changed "$tmp/list" "$outlist"

# Also when an earlier run wrote the entries but did not get to update.
if [ "$changed" -eq 1 ] || ! apt-cache showsrc tcl8.6 2>/dev/null | grep -q '^Package:'; then
    echo "Kaynak paket girdileri (deb-src) eklendi; apt-get update ..."
    if ! as_root apt-get update -qq > "$tmp/log" 2>&1; then
        hide_servers < "$tmp/log" >&2
        echo "HATA: apt-get update başarısız oldu (deb-src girdileriyle)." >&2
        exit 1
    fi
    if ! apt-cache showsrc tcl8.6 2>/dev/null | grep -q '^Package:'; then
        echo "HATA: deb-src girdilerinden sonra da apt kaynak paketleri bilmiyor (apt-cache showsrc tcl8.6)." >&2
        exit 1
    fi
fi
