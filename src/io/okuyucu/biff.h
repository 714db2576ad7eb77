// SPDX-License-Identifier: GPL-3.0-or-later
// The results an .xls workbook stores for the formula cells of its first
// worksheet, read from the workbook stream itself: the legacy reader returns
// nothing for formula cells; and, for a workbook that reader cannot open,
// every other cell of that sheet. Everything here is read as untrusted input.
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
    // The cells that are no formulas, when asked for: texts, numbers,
    // booleans, dates by their cell format.
    std::map<std::pair<std::uint32_t, std::uint32_t>, FormulSonucu> hucreler;
};

// The formula results (and with butun_hucreler every other cell) of the
// file's first worksheet; nothing at all, not even the sheet's name, for a
// file whose compound document or workbook stream does not read.
XlsFormulleri xls_formulleri(const std::vector<unsigned char>& dosya, bool butun_hucreler = false);

// The sheet's table from every cell and formula result read with
// butun_hucreler.
void tabloyu_kur(const XlsFormulleri& sayfa, Tablo& tablo);

}  // namespace io::okuyucu
