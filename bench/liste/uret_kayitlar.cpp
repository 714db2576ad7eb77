// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a register of N generated records: uret_kayitlar N FILE
#include <cstdio>
#include <fstream>
#include <string>

#include "bench/liste/uretec.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s N FILE\n", argv[0]);
        return 2;
    }
    std::ofstream(argv[2], std::ios::binary) << bench::kayit_dosyasi_uret(std::stoul(argv[1]));
    return 0;
}
