// SPDX-License-Identifier: GPL-3.0-or-later
// The chosen rows found again among records: by their whole content and
// their place among the rows that hold it, never by identifier alone.
#include <gtest/gtest.h>

#include "store/csv.h"
#include "store/depo.h"
#include "ui/main/kaydetme.h"

namespace {

using Yerler = std::vector<std::optional<std::size_t>>;

// Looks up chosen rows in a list of records and expects one answer per choice, in the order
// chosen: the record's index, or nothing. A and A2 share an identifier but differ in content, and
// BOS has no fields at all.
const store::Kayit A{"a", "1", "Ali"}, A2{"a", "1", "Ali Can"}, B{"b", "2", "Burak"}, BOS{};

TEST(SecilenSatirlar, AreFoundByContentAndPlace) {
    struct Durum {
        const char* ne;
        std::vector<store::Kayit> kayitlar;
        std::vector<ui::SecilenSatir> secilen;
        Yerler yer;
    };
    // The number beside each record is its place among equal rows, from 0. With one A left, {A, 1}
    // alone falls back to it, but after {A, 0} has taken that row, {A, 1} finds nothing: no row
    // answers two choices.
    const std::vector<Durum> durumlar{
        {"one record", {B, A}, {{A, 0}}, {1}},
        {"the second copy", {A, B, A}, {{A, 1}}, {2}},
        {"the first copy", {A, B, A}, {{A, 0}}, {0}},
        {"both copies", {A, B, A}, {{A, 1}, {A, 0}}, {2, 0}},
        {"one identifier, two contents", {A, A2}, {{A2, 0}}, {1}},
        {"changed since shown", {A2, B}, {{A, 0}}, {std::nullopt}},
        {"a copy gone: the last one left", {B, A}, {{A, 1}}, {1}},
        {"both chosen, one left", {A, B}, {{A, 0}, {A, 1}}, {0, std::nullopt}},
        {"a blank row", {A, BOS, B}, {{BOS, 0}}, {1}},
        {"nothing chosen", {A}, {}, {}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ne);
        EXPECT_EQ(ui::secilenleri_bul(d.kayitlar, d.secilen), d.yer);
        std::string metin = store::baslik_satiri();
        for (const auto& k : d.kayitlar) store::csv_satir_ekle(metin, k);
        store::CsvTablo t = store::csv_tablo_coz(metin);
        // The header must go first, or every index would be one too high.
        t.ilk_satiri_birak();
        EXPECT_EQ(ui::secilenleri_bul(t, d.secilen), d.yer);
    }
}

}  // namespace
