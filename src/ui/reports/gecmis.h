// SPDX-License-Identifier: GPL-3.0-or-later
// The student history's rows and column widths, in plain C++.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "store/csv.h"
#include "store/kayit.h"

namespace reports {

// The positions in kayitlar of the records with a student number field
// that is exactly ogr_no, oldest date first; records whose date does not
// read come last, and records of one date stay in file order.
std::vector<std::size_t> gecmis_satirlari(const std::vector<store::Kayit>& kayitlar,
                                          std::string_view ogr_no);

// "{n} kayıt", in Turkish digit grouping.
std::string kayit_sayisi_metni(std::size_t n);

// Every column as wide as it needs where all fit in en pixels. Otherwise
// the column esnek (the description) takes what the others leave, at
// least en_az (or its need, if less); where even that does not fit, the
// widest of the others give up the rest, down to one width alike.
std::vector<int> sutun_genislikleri(const std::vector<int>& ihtiyac, int en, std::size_t esnek,
                                    int en_az);

}  // namespace reports
