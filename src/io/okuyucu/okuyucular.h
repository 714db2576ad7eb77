// SPDX-License-Identifier: GPL-3.0-or-later
// The readers inside the spreadsheet module. Each throws std::runtime_error
// with a text for the user; the module's entry catches everything.
#pragma once

#include <string>
#include <vector>

#include "io/hucre.h"

namespace io::okuyucu {

// Takes the file's bytes, and lets them go once the parts are read.
void xlsx_oku(std::vector<unsigned char>&& veri, Tablo& tablo);
void xls_oku(const std::string& yol, Tablo& tablo);

}  // namespace io::okuyucu
