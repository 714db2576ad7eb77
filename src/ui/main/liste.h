// SPDX-License-Identifier: GPL-3.0-or-later
// Which records the main list shows: the keyword test on one field and the
// date range. Plain logic, no display needed.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/csv.h"
#include "store/kayit.h"
#include "store/tarih.h"

namespace ui {

// The search field box's choices, in its order: one column each, then
// TUMU, every column a person would look for a word in (not the
// identifier, the date or the warnings).
inline constexpr std::array<store::Kolon, 6> ARAMA_KOLONLARI{
    store::kolon::ADI_SOYADI, store::kolon::OGRENCI_NO, store::kolon::OLAY_TIPI,
    store::kolon::SINIF,      store::kolon::ACIKLAMA,   store::kolon::ISLEM};
inline constexpr std::string_view TUMU = "Tümü";
inline constexpr std::array<store::Kolon, 6> TUMU_KOLONLARI{
    store::kolon::OGRENCI_NO, store::kolon::ADI_SOYADI, store::kolon::SINIF,
    store::kolon::OLAY_TIPI,  store::kolon::ACIKLAMA,   store::kolon::ISLEM};
inline constexpr std::array<std::string_view, 7> ARAMA_SECENEKLERI{
    store::BASLIK[ARAMA_KOLONLARI[0]],
    store::BASLIK[ARAMA_KOLONLARI[1]],
    store::BASLIK[ARAMA_KOLONLARI[2]],
    store::BASLIK[ARAMA_KOLONLARI[3]],
    store::BASLIK[ARAMA_KOLONLARI[4]],
    store::BASLIK[ARAMA_KOLONLARI[5]],
    TUMU};
inline constexpr std::string_view VARSAYILAN_ALAN = ARAMA_SECENEKLERI[0];

// The searched columns: the one the heading names, every one of
// TUMU_KOLONLARI for TUMU, else the default.
std::span<const store::Kolon> arama_kolonlari(std::string_view arama_alani);
// The search field's name as the box shows it: the default for a name it
// does not offer.
std::string_view arama_alani_adi(std::string_view arama_alani);

// One row's searched fields already folded (ListeFiltresi::katla), in the
// order of ListeFiltresi::kolonlar(): the empty text for a field the row
// lacks.
using KatlanmisAlanlar = std::span<const std::string* const>;

class ListeFiltresi {
  public:
    ListeFiltresi(std::string_view filtre_anahtar, std::string_view arama_alani,
                  std::optional<store::Tarih> baslangic, std::optional<store::Tarih> bitis);
    // Every record, the search field the default one.
    static ListeFiltresi hepsi() {
        return ListeFiltresi({}, VARSAYILAN_ALAN, std::nullopt, std::nullopt);
    }
    bool gecer(const store::Kayit& kayit) const;
    // kucuk, when not empty, holds the row's searched fields already folded.
    bool gecer(const store::CsvTablo& tablo, std::size_t satir, KatlanmisAlanlar kucuk = {}) const;

    // The one fold of the keyword test, applied to the key and to the cells.
    static std::string katla(std::string_view metin);

    bool anahtar_var() const { return !anahtar_.empty(); }
    // The key as the cells are searched for it: trimmed and folded.
    const std::string& katli_anahtar() const { return anahtar_; }
    std::span<const store::Kolon> kolonlar() const { return kolonlar_; }
    // What the list shows by, for the status line: the keyword trimmed as
    // typed, the search field's name, the range's bounds.
    const std::string& yazilan_anahtar() const { return yazilan_; }
    std::string_view alan_adi() const { return alan_adi_; }
    const std::optional<store::Tarih>& baslangic() const { return bas_; }
    const std::optional<store::Tarih>& bitis() const { return bit_; }

  private:
    // Whether the record's searched fields, null where it lacks one, hold
    // the key.
    template <class Hucre>
    bool anahtar_gecer(Hucre hucre) const;
    bool tarih_gecer(const std::string_view* tarih) const;

    std::string yazilan_;  // trimmed
    std::string anahtar_;  // trimmed and folded
    std::string_view alan_adi_;
    std::span<const store::Kolon> kolonlar_;
    std::optional<store::Tarih> bas_, bit_;
};

}  // namespace ui
