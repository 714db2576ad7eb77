// SPDX-License-Identifier: GPL-3.0-or-later
// The readers inside the spreadsheet module. Each throws std::runtime_error
// with a text for the user; the module's entry catches everything.
#pragma once

#include <string>
#include <vector>

#include "io/hucre.h"

namespace io::okuyucu {

// Takes the file's bytes, and lets them go once the parts are read;
// degersiz_formul: the formula cells that hold no result.
void xlsx_oku(std::vector<unsigned char>&& veri, Tablo& tablo, const OkumaAyari& ayar,
              std::size_t& degersiz_formul);
void xls_oku(const std::string& yol, Tablo& tablo);

}  // namespace io::okuyucu
