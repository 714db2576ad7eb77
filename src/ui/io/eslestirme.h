// SPDX-License-Identifier: GPL-3.0-or-later
// The import's column matching window: the user checks, changes or cancels
// how the file's columns fill the register's before anything is written.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "io/hucre.h"
#include "io/ice_aktarma.h"
#include "ui/main/ana_pencere.h"

namespace aktarim {

inline constexpr const char* ESLESTIRME_PENCERESI = ".kolon_eslestirme";
inline constexpr const char* ESLESTIRME_BASLIGI = "KUVRA RUDODEDI - Kolon Eşleştirme";

// Widgets of the window, for its tests: the box of target t is
// KUTU_ONEKI followed by t; the preview, the note on the headings left
// unused, the note on the date and the buttons.
namespace eslestirme_yol {
inline constexpr const char* KUTU_ONEKI = ".kolon_eslestirme.f.esler.kutu";
inline constexpr const char* ONIZLEME = ".kolon_eslestirme.f.onizleme.tree";
inline constexpr const char* KULLANILMAYAN = ".kolon_eslestirme.f.kullanilmayan";
inline constexpr const char* TARIH_NOTU = ".kolon_eslestirme.f.tarih_notu";
inline constexpr const char* AKTAR = ".kolon_eslestirme.f.butonlar.aktar";
inline constexpr const char* IPTAL = ".kolon_eslestirme.f.butonlar.iptal";
}  // namespace eslestirme_yol

// Opens the window modally over the main window, pre-set to `harita`, and
// waits until it closes: the columns chosen on "Aktar", nothing on "İptal",
// Escape or the window manager's close.
std::optional<io::KolonHaritasi> kolonlari_eslestir(ui::AnaPencere& p, const io::Tablo& tablo,
                                                    const io::KolonHaritasi& harita,
                                                    std::size_t degersiz_formul);

}  // namespace aktarim
