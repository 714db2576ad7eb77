# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash disable=SC2034
# ICU's common library alone, static, and its data cut to what the program
# opens: the converter aliases, windows-1254 and the NFKC data (for NFKD).
# Debian's icu-devtools (same version) gives the native tools, so there is
# no native ICU build.
SOURCE=icu
INPUTS=icu-devtools
DATA_ITEMS="cnvalias.icu ibm-5350_P100-1998.cnv nfkc.nrm"
build() {
    local s=$1/source p=$2 ver major dat
    ver=$(sed -n 's/^#define U_ICU_VERSION "\(.*\)"/\1/p' "$s/common/unicode/uvernum.h")
    major=${ver%%.*}
    case "$(dpkg-query -W -f='${Version}' icu-devtools)" in
        "$major".*) ;;
        *) echo "icu-devtools ICU $major değil"; exit 1 ;;
    esac
    cmake_cross "$WINDOWS_TOOLS/icu" b "$p" -DICU_SOURCE="$s"
    dat=$(ls "$s"/data/in/icudt"$major"l.dat)
    mkdir items
    printf '%s\n' $DATA_ITEMS > items.txt
    icupkg -x items.txt -d items "$dat"
    icupkg -tl -s items -a items.txt new "icudt${major}l.dat"
    icupkg -l "icudt${major}l.dat"
    # The library looks for its data under the version's entry point.
    genccode -d . "icudt${major}l.dat"
    sed -i "s/icudt${major}l_dat=/icudt${major}_dat=/" "icudt${major}l_dat.c"
    grep -q "icudt${major}_dat=" "icudt${major}l_dat.c"
    "$CC" -O2 -c "icudt${major}l_dat.c" -I "$p/include" -DU_STATIC_IMPLEMENTATION -o icudata.o
    "$AR" rcs "$p/lib/libicudata.a" icudata.o
    ls -l "icudt${major}l.dat"
}
