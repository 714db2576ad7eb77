// SPDX-License-Identifier: GPL-3.0-or-later
// The register's columns, defined once: a column's position in a record, and
// per column its heading, its width in the main list and how the import
// fills it. Everything else about the columns is derived from KOLONLAR.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace store {

namespace kolon {
// Positions in a record and in the file, in the order of the headings.
enum Kolon : std::size_t {
    ID,
    OGRENCI_NO,
    ADI_SOYADI,
    SINIF,
    TARIH,
    OLAY_TIPI,
    ACIKLAMA,
    ISLEM,
    UYARI1,
    UYARI2,
    UYARI3,
    SAYI  // the number of columns
};
}  // namespace kolon
using kolon::Kolon;

struct KolonTanimi {
    std::string_view baslik;
    int genislik;         // in the main list
    bool ice_aktarilir;   // the import fills it from a column of the table
    std::string_view ad;  // the heading as the import matches table headings
};

inline constexpr std::array<KolonTanimi, kolon::SAYI> KOLONLAR{{
    {"ID", 100, false, ""},
    {"Öğrenci No", 80, true, "ogrencino"},
    {"Adı Soyadı", 150, true, "adsoyad"},
    {"Sınıf", 60, true, "snf"},
    {"Tarih", 80, true, "tarih"},
    {"Olay Tipi", 120, true, "olaytipi"},
    {"Açıklama", 250, true, "acklama"},
    {"İşlem", 150, true, "islem"},
    {"1. Uyarı", 60, true, "1uyar"},
    {"2. Uyarı", 60, true, "2uyar"},
    {"3. Uyarı", 60, true, "3uyar"},
}};

// One value per column, in column order.
template <class F>
constexpr auto her_kolon(F deger) {
    std::array<decltype(deger(KOLONLAR[0])), kolon::SAYI> a{};
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = deger(KOLONLAR[i]);
    return a;
}

inline constexpr auto BASLIK = her_kolon([](const KolonTanimi& k) { return k.baslik; });

inline constexpr std::size_t ICE_AKTARILAN_SAYISI = [] {
    std::size_t n = 0;
    for (const auto& k : KOLONLAR) n += k.ice_aktarilir;
    return n;
}();

// The columns the import fills, in column order.
inline constexpr std::array<Kolon, ICE_AKTARILAN_SAYISI> ICE_AKTARILANLAR = [] {
    std::array<Kolon, ICE_AKTARILAN_SAYISI> a{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < KOLONLAR.size(); ++i)
        if (KOLONLAR[i].ice_aktarilir) a[n++] = static_cast<Kolon>(i);
    return a;
}();

}  // namespace store
