// SPDX-License-Identifier: GPL-3.0-or-later
// Which records the main list shows: the keyword test on one field and the
// date range. Plain logic, no display needed.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/csv.h"
#include "store/kayit.h"
#include "store/tarih.h"

namespace ui {

// The columns the keyword may search, the first one unless another is chosen.
inline constexpr std::array<store::Kolon, 3> ARAMA_KOLONLARI{
    store::kolon::ADI_SOYADI, store::kolon::OGRENCI_NO, store::kolon::OLAY_TIPI};
inline constexpr std::array<std::string_view, 3> ARAMA_SECENEKLERI{
    store::BASLIK[ARAMA_KOLONLARI[0]], store::BASLIK[ARAMA_KOLONLARI[1]],
    store::BASLIK[ARAMA_KOLONLARI[2]]};
inline constexpr std::string_view VARSAYILAN_ALAN = ARAMA_SECENEKLERI[0];

// The searched column: the one the heading names, else the default.
std::size_t arama_index(std::string_view arama_alani);

class ListeFiltresi {
  public:
    ListeFiltresi(std::string_view filtre_anahtar, std::string_view arama_alani,
                  std::optional<store::Tarih> baslangic, std::optional<store::Tarih> bitis);
    // Every record, the search field the default one.
    static ListeFiltresi hepsi() {
        return ListeFiltresi({}, VARSAYILAN_ALAN, std::nullopt, std::nullopt);
    }
    bool gecer(const store::Kayit& kayit) const;
    // kucuk, when given, is the row's searched field already folded
    // (katla), the empty text for a row without it.
    bool gecer(const store::CsvTablo& tablo, std::size_t satir,
               const std::string* kucuk = nullptr) const;

    // The one fold of the keyword test, applied to the key and to the cells.
    static std::string katla(std::string_view metin);

    bool anahtar_var() const { return !anahtar_.empty(); }
    std::size_t index() const { return index_; }

  private:
    // The searched field folded and the date field, null where the
    // record lacks them.
    bool gecer_hucre(const std::string_view* kucuk_hucre, const std::string_view* tarih) const;

    std::string anahtar_;  // trimmed and folded
    std::size_t index_;
    std::optional<store::Tarih> bas_, bit_;
};

}  // namespace ui
