// SPDX-License-Identifier: GPL-3.0-or-later
// What the reports count and match, in plain C++: the event types, the
// warnings and a student's records.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/csv.h"
#include "store/kayit.h"

namespace reports {

// Who opened the student history; the window title differs by caller.
enum class GecmisCagiran { rapor_penceresi, baglam_menusu };

// Event type and its number of records.
using OlaySayilari = std::vector<std::pair<std::string, std::size_t>>;

// How the summary and the chart name the empty event type.
inline constexpr std::string_view BOS_TIP = "(boş)";

// Counts by the trimmed event type, in the order each type first occurs;
// records too short to have one are left out. The empty type is counted
// under BOS_TIP.
OlaySayilari olay_sayilari(const std::vector<store::Kayit>& kayitlar);

// The summary's rows: largest count first, ties in first-occurrence order.
OlaySayilari rapor_satirlari(OlaySayilari sayilar);

// "• {tip}:" and "{sayi} adet".
std::string tip_etiketi(std::string_view tip);
std::string sayi_etiketi(std::size_t sayi);

inline constexpr std::array<std::string_view, 3> UYARI_ADLARI{store::BASLIK[store::kolon::UYARI1],
                                                              store::BASLIK[store::kolon::UYARI2],
                                                              store::BASLIK[store::kolon::UYARI3]};

// How many records hold exactly "1" in each warning field.
std::array<std::size_t, 3> uyari_sayilari(const std::vector<store::Kayit>& kayitlar);

// The selected row's student, from the row's values; a missing value is empty.
struct SeciliOgrenci {
    std::string ogr_no, adi_soyadi, sinif;
};
SeciliOgrenci secili_ogrenci(const std::vector<std::string>& degerler);

// "{adi_soyadi} - {sinif}".
std::string gecmis_basligi(const SeciliOgrenci& ogrenci);
std::string gecmis_pencere_basligi(GecmisCagiran cagiran, std::string_view ogr_no);

// Records with a student number field whose student number is exactly ogr_no (no
// trimming, case counts), in file order.
std::vector<store::Kayit> ogrenci_kayitlari(const std::vector<store::Kayit>& kayitlar,
                                            std::string_view ogr_no);

}  // namespace reports
