// SPDX-License-Identifier: GPL-3.0-or-later
// The date filter's reading of its two entries. Plain logic, no display.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "store/tarih.h"

namespace filter {

inline constexpr std::string_view BASLANGIC_HATASI =
    "Başlangıç tarihi formatı hatalı (GG-AA-YYYY).";
inline constexpr std::string_view BITIS_HATASI = "Bitiş tarihi formatı hatalı (GG-AA-YYYY).";

// The range to apply, or the message of the first entry that is not a date.
struct Aralik {
    std::optional<store::Tarih> baslangic, bitis;
    std::string hata;  // empty when the range is good
};

// Both texts are trimmed; an empty one is an open end. A start without an
// end runs up to `bugun`; an end alone never gets a start.
Aralik araligi_oku(std::string_view bas_metni, std::string_view bit_metni, store::Tarih bugun);

}  // namespace filter
