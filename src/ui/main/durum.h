// SPDX-License-Identifier: GPL-3.0-or-later
// The status line under the record list: how many records the list shows
// of how many, and by which filters. Plain logic, no display needed.
#pragma once

#include <cstddef>
#include <string>

#include "ui/main/liste.h"

namespace ui {

// A count with Turkish digit grouping: 30.000.
std::string binlik(std::size_t n);

// Whether the list shows fewer records than the file holds by choice: a
// keyword or a date range.
inline bool suzgec_var(const ListeFiltresi& f) {
    return f.anahtar_var() || f.baslangic() || f.bitis();
}

// "{gösterilen} / {toplam} kayıt", then the keyword ("Anahtar: ali (Adı
// Soyadı)") and the range ("Tarih: 01-09-2024 – 21-12-2026") in force.
std::string durum_metni(const ListeFiltresi& f, std::size_t gosterilen, std::size_t toplam);

}  // namespace ui
