// SPDX-License-Identifier: GPL-3.0-or-later
// The one way the new, edit and delete commands change the register. What
// the user chose are rows, not identifiers: two rows of one identifier (a
// row copied in a spreadsheet) are two records, and each is found again by
// its whole content, in the list's last read and in the file.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "store/csv.h"
#include "store/kayit.h"
#include "ui/main/ana_pencere.h"

namespace ui {

// A row the user chose: its record as the list's last read holds it, and
// how many rows before it in that read hold the same record.
struct SecilenSatir {
    store::Kayit kayit;
    std::size_t sira = 0;
};

// The rows selected in `tree`, topmost first.
std::vector<SecilenSatir> secilen_satirlar(AnaPencere& p);

// Where each chosen row is among the records: the sira-th of the rows that
// hold its record; when fewer hold it, the last of them that no other
// chosen row takes; nothing when none is left.
std::vector<std::optional<std::size_t>> secilenleri_bul(
    const std::vector<store::Kayit>& kayitlar, const std::vector<SecilenSatir>& secilenler);
std::vector<std::optional<std::size_t>> secilenleri_bul(
    const store::CsvTablo& tablo, const std::vector<SecilenSatir>& secilenler);

// A change of the register the user asked for.
struct KayitDegisikligi {
    enum class Tur { ekle, degistir, sil };
    Tur tur;
    // degistir: the row edited; sil: the rows deleted.
    std::vector<SecilenSatir> secilenler;
    // ekle: the record as Depo::yeni_kayit makes it; degistir: the edited record.
    store::Kayit yeni;
};

inline constexpr std::string_view KAYIT_DEGISMIS = "Kayıt Değişmiş";
inline constexpr std::string_view KAYIT_BULUNAMADI = "Kayıt Bulunamadı";

// Writes the change: spliced into the list's last read where the file still
// holds it (satirlari_yaz), else by the whole read and rewrite, which leaves
// the same bytes. An edit of a record changed since it was shown, or gone,
// and a delete of a record changed since it was shown, write nothing and
// say so in a box; a chosen record already gone is not missed by a delete.
// When the register was written the list shows every record; false when it
// was not (the store or the box has said why).
bool kaydet(AnaPencere& p, const KayitDegisikligi& d);

}  // namespace ui
