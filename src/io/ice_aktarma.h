// SPDX-License-Identifier: GPL-3.0-or-later
// The spreadsheet import's logic, apart from its dialog and boxes: reading a
// table file, matching its columns, and turning its rows into records.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/hucre.h"
#include "store/csv.h"
#include "store/kayit.h"
#include "store/ogrenci.h"

namespace io {

// The headings of the columns an import fills, the import's targets, in
// the order of store::ICE_AKTARILANLAR.
inline constexpr std::array<std::string_view, store::ICE_AKTARILAN_SAYISI> GEREKLI_KOLONLAR = [] {
    std::array<std::string_view, store::ICE_AKTARILAN_SAYISI> a{};
    for (std::size_t t = 0; t < a.size(); ++t) a[t] = store::BASLIK[store::ICE_AKTARILANLAR[t]];
    return a;
}();

inline constexpr std::string_view BIRLESIK_AD_NOTU = "Adı Soyadı (Ad+Soyad birleştirildi)";

// Trimmed, lower-cased, decomposed, everything above U+007F dropped, then
// spaces, full stops and underscores removed: "ÖĞRENCİ NO" -> "ogrencino".
std::string normalize(std::string_view s);
// The same with the dotless ı read as i before anything is dropped: "SINIF"
// and "Sınıf" both give "sinif". Tried only for targets that found nothing.
std::string normalize_noktasiz_i(std::string_view s);

// The cell's text, trimmed; empty for a missing cell.
std::string temizle_hucre(const Hucre& deger);

// The cell as a date in the register's form 05-03-2024: a date cell gives
// its day; a text in one of the forms 05-03-2024, 05.03.2024, 2024-03-05 and
// 05/03/2024, alone or followed by a time of day (" 10:00", " 10:00:00",
// "T10:00:00"), gives that day; anything else gives nothing.
std::optional<std::string> tarih_oku(const Hucre& deger);
// tarih_oku, or bugun() where it gives nothing.
std::string tarih_normalize(const Hucre& deger, const std::function<std::string()>& bugun);

// Where a target takes its value from.
struct Kaynak {
    enum class Tur { yok, kolon, birlesik };
    Tur tur = Tur::yok;
    std::size_t kolon = 0;                  // for Tur::kolon
    std::size_t ad_col = 0, soyad_col = 0;  // for Tur::birlesik
};

struct KolonHaritasi {
    std::array<Kaynak, store::ICE_AKTARILAN_SAYISI> hedefler;  // in the order of GEREKLI_KOLONLAR
    std::vector<std::string> eksik_kolonlar;  // the notes for the box, in target order
};

KolonHaritasi kolon_haritasi_coz(const std::vector<std::string>& kolonlar);

struct Aktarim {
    // The new records, eleven fields each, already in the register's CSV
    // form, in the order of the source rows: a record as a row of texts costs
    // several times its text, and all that is done with them is appending.
    std::string yeni_satirlar;
    int eklendi = 0;
    int hatali = 0;
    // Records whose date cell held a text that is no date; they got today's.
    int tarihi_okunamayan = 0;
    // A field the register could not read back (longer than its limit, which
    // would make the whole register unreadable), as a text; empty when none.
    std::string yazilamayan_alan;
};

// Turns every data row into a new record, or skips it (a repeated header
// row; no number and no name), and sets the student directory entry of every
// record.
// ilerleme, when given, hears now and then how many rows are done, and at
// the end all of them.
Aktarim satirlari_aktar(const Tablo& tablo, const KolonHaritasi& harita,
                        store::OgrenciDict& ogrenci_dict, const std::function<std::string()>& bugun,
                        const std::function<std::string()>& yeni_id,
                        const std::function<void(std::size_t)>& ilerleme = {});

// ".xlsx" of "/a/Liste.XLSX": from the last full stop of the last component
// on, lower-cased; empty when the name has no full stop but leading ones.
std::string uzanti(std::string_view yol);

// The field separator of a CSV text: ';' when its header row holds a
// semicolon and no comma, else ','.
char csv_ayirici(std::string_view icerik);

// A CSV text as a table (a byte-order mark at the start removed; a text that
// is not UTF-8 but Windows-1254 is read as such). Throws store::CsvHatasi.
Tablo csv_tablosu(std::string_view icerik);

// Reads the file by its extension: .csv here, everything else through the
// module. On failure the result holds the text for "Dosya okunamadı: {e}".
OkumaSonucu tablo_oku(const std::string& yol, const ModulArayuzu& modul);

std::string eksik_kolonlar_mesaji(const std::vector<std::string>& eksik_kolonlar);
// "{eklendi} satır eklendi[, {hatali} satır atlandı]", and a line on the
// rows whose date could not be read.
std::string ozet_metni(int eklendi, int hatali, int tarihi_okunamayan = 0);

}  // namespace io
