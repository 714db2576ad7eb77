// SPDX-License-Identifier: GPL-3.0-or-later
// The results an .xls workbook stores for the formula cells of its first
// worksheet, read from the workbook stream itself: the legacy reader returns
// nothing for formula cells. Everything here is read as untrusted input.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "io/hucre.h"

namespace io::okuyucu {

struct FormulSonucu {
    enum class Tur { yazi, tarih } tur = Tur::yazi;
    std::string metin;   // for yazi: the text as the workbook shows it
    ZamanDamgasi zaman;  // for tarih
};

struct XlsFormulleri {
    std::string ilk_sayfa;  // the first worksheet's name, UTF-8
    // By row and column, both from 0. Formulas whose result is an error or
    // nothing are left out.
    std::map<std::pair<std::uint32_t, std::uint32_t>, FormulSonucu> sonuclar;
};

// The formula results of the file's first worksheet; nothing at all for a
// file whose compound document or workbook stream does not read.
XlsFormulleri xls_formulleri(const std::vector<unsigned char>& dosya);

}  // namespace io::okuyucu
