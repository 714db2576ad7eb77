// SPDX-License-Identifier: GPL-3.0-or-later
// Registers of N records with realistic Turkish content, for benchmarks and
// for trying the program with a large register.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/csv.h"

namespace bench {

std::vector<store::Kayit> kayitlar_uret(std::size_t n, std::uint32_t tohum = 1);

// The whole file: header row and records in the register's CSV form.
std::string kayit_dosyasi_uret(std::size_t n, std::uint32_t tohum = 1);

}  // namespace bench
