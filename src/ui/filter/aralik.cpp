// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/filter/aralik.h"

#include "text/text.h"

namespace filter {

// Turns two typed texts into an optional start and end date, giving up at the first that does not
// parse, so a bad start hides a bad end.
Aralik araligi_oku(std::string_view bas_metni, std::string_view bit_metni, store::Tarih bugun) {
    Aralik a;
    std::string bas_str = text::trim(bas_metni);
    std::string bit_str = text::trim(bit_metni);
    if (!bas_str.empty()) {
        a.baslangic = store::yazilan_tarih_parse(bas_str);
        if (!a.baslangic) return Aralik{{}, {}, std::string(BASLANGIC_HATASI)};
    }
    if (!bit_str.empty()) {
        a.bitis = store::yazilan_tarih_parse(bit_str);
        if (!a.bitis) return Aralik{{}, {}, std::string(BITIS_HATASI)};
    }
    // Two empty texts leave both ends open, as only a start brings in today.
    if (a.baslangic && !a.bitis) a.bitis = bugun;
    return a;
}

}  // namespace filter
