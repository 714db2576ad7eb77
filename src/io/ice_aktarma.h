// SPDX-License-Identifier: GPL-3.0-or-later
// The spreadsheet import's logic, apart from its dialog and boxes: reading a
// table file, matching its columns, and turning its rows into records.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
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
    bool operator==(const Kaynak&) const = default;
};

// Heading forms an office writes for a target, tried in this order after
// the matching by name, the name joined from its parts and the dotless-ı
// retry have left the target without a source.
struct BaslikBicimi {
    std::string_view bicim;
    store::Kolon hedef;
};
inline constexpr BaslikBicimi BASLIK_TABLOSU[] = {
    {"OLAY TÜRÜ", store::kolon::OLAY_TIPI},
    {"Olay Türü", store::kolon::OLAY_TIPI},
    {"Tür", store::kolon::OLAY_TIPI},
    {"Olay", store::kolon::OLAY_TIPI},
    {"SINIFI", store::kolon::SINIF},
    {"Sınıfı/Şubesi", store::kolon::SINIF},
    {"Şube", store::kolon::SINIF},
    {"Numara", store::kolon::OGRENCI_NO},
    {"No", store::kolon::OGRENCI_NO},
    {"Okul No", store::kolon::OGRENCI_NO},
    {"Öğrenci Numarası", store::kolon::OGRENCI_NO},
    {"Öğrencinin Adı Soyadı", store::kolon::ADI_SOYADI},
    {"Ad Soyadı", store::kolon::ADI_SOYADI},
    {"Yapılan İşlem", store::kolon::ISLEM},
    {"Uygulanan İşlem", store::kolon::ISLEM},
    {"Verilen Ceza", store::kolon::ISLEM},
    {"Olay Açıklaması", store::kolon::ACIKLAMA},
    {"Detay", store::kolon::ACIKLAMA},
    {"Olay Tarihi", store::kolon::TARIH},
};

struct KolonHaritasi {
    std::array<Kaynak, store::ICE_AKTARILAN_SAYISI> hedefler;  // in the order of GEREKLI_KOLONLAR
    // Targets that took their column from BASLIK_TABLOSU.
    std::array<bool, store::ICE_AKTARILAN_SAYISI> tablodan{};
    // The name joined from a first-name and a surname column, when the file
    // has both, whether or not "Adı Soyadı" takes it.
    std::optional<Kaynak> birlesik_ad;

    // Whether the user confirms the columns before anything is written: a
    // target without a source, a joined name or a heading from the table.
    bool onay_gerekir() const;
};

KolonHaritasi kolon_haritasi_coz(const std::vector<std::string>& kolonlar);

// Targets left without a source, in target order.
std::vector<std::string> eksik_kolonlar(const KolonHaritasi& h);
// The file's headings that no target takes, in the file's order.
std::vector<std::string> kullanilmayan_kolonlar(const std::vector<std::string>& kolonlar,
                                                const KolonHaritasi& h);

// The matching window's choices for a target: "(boş bırak)", for
// "Adı Soyadı" the joined name when the file has its parts, then every
// heading of the file.
inline constexpr std::string_view BOS_BIRAK = "(boş bırak)";
inline constexpr std::string_view BIRLESIK_SECENEGI = "Ad + Soyad birleştirildi";
struct Secenek {
    std::string metin;
    Kaynak kaynak;
};
std::vector<Secenek> eslesme_secenekleri(std::size_t hedef,
                                         const std::vector<std::string>& kolonlar,
                                         const KolonHaritasi& h);
// The heading as the window names it: empty ones by their place.
std::string kolon_adi(const std::vector<std::string>& kolonlar, std::size_t kolon);

// A row whose date cell held a text that is no date.
struct OkunamayanTarih {
    std::size_t satir = 0;  // as a spreadsheet program or an editor numbers it
    std::string ogrenci_no, adi_soyadi;
};
inline constexpr std::size_t ADI_GECEN_TARIH_SINIRI = 10;

struct Aktarim {
    // The new records, eleven fields each, already in the register's CSV
    // form, in the order of the source rows: a record as a row of texts costs
    // several times its text, and all that is done with them is appending.
    std::string yeni_satirlar;
    int eklendi = 0;
    int hatali = 0;
    // Records whose date cell held a text that is no date; they got today's.
    int tarihi_okunamayan = 0;
    std::vector<OkunamayanTarih> okunamayan_tarihler;  // the first ADI_GECEN_TARIH_SINIRI
    // A field the register could not read back (longer than its limit, which
    // would make the whole register unreadable), as a text; empty when none.
    std::string yazilamayan_alan;
    bool iptal_edildi = false;  // stopped by the user: nothing else holds
};

// The imported fields of a data row, in the order of GEREKLI_KOLONLAR, as
// the register would receive them; nothing for a row the import skips (a
// repeated header row; no number and no name). tarih_okunamadi tells of a
// date cell that held a text that is no date.
std::optional<std::vector<std::string>> satir_alanlari(const Tablo& tablo, const KolonHaritasi& h,
                                                       std::size_t satir,
                                                       const std::function<std::string()>& bugun,
                                                       bool* tarih_okunamadi = nullptr);
// The first n data rows that would become records, among the first 10,000.
std::vector<std::vector<std::string>> onizleme(const Tablo& tablo, const KolonHaritasi& h,
                                               std::size_t n,
                                               const std::function<std::string()>& bugun);

// Turns every data row into a new record, or skips it (a repeated header
// row; no number and no name), and sets the student directory entry of every
// record.
// ilerleme, when given, hears now and then how many rows are done, and at
// the end all of them. When iptal is set meanwhile the work stops with
// iptal_edildi and nothing else in the result.
Aktarim satirlari_aktar(const Tablo& tablo, const KolonHaritasi& harita,
                        store::OgrenciDict& ogrenci_dict, const std::function<std::string()>& bugun,
                        const std::function<std::string()>& yeni_id,
                        const std::function<void(std::size_t)>& ilerleme = {},
                        const std::atomic<bool>* iptal = nullptr);

// ".xlsx" of "/a/Liste.XLSX": from the last full stop of the last component
// on, lower-cased; empty when the name has no full stop but leading ones.
std::string uzanti(std::string_view yol);

// The field separator of a CSV text: ';' when its header row holds a
// semicolon and no comma, a tab when it holds only tabs, else ','.
char csv_ayirici(std::string_view icerik);

// A UTF-16 text with its byte-order mark as UTF-8; nothing for a text
// without one. Throws store::CsvHatasi for broken UTF-16.
std::optional<std::string> utf16_metni(std::string_view icerik);

// The line on which each row of the CSV text begins, the header's first,
// counting LF, CR LF and a lone CR as one line end each, as the register's
// reader splits rows. Throws store::CsvHatasi naming the line where a quote
// opens that the text never closes.
std::vector<std::uint32_t> csv_satir_baslari(std::string_view icerik, char ayirici);

// A CSV text as a table (a byte-order mark at the start removed; UTF-16 with
// its mark read as such; a text that is not UTF-8 but Windows-1254 read as
// such). Throws store::CsvHatasi.
Tablo csv_tablosu(std::string_view icerik, const std::atomic<bool>* iptal = nullptr);

// Reads the file by its extension: .csv here, everything else through the
// module. On failure the result holds the text for "Dosya okunamadı: {e}".
OkumaSonucu tablo_oku(const std::string& yol, const ModulArayuzu& modul,
                      const OkumaAyari& ayar = {});

// "{n} formül hücresinin değeri dosyada yok".
std::string formul_notu(std::size_t degersiz_formul);

// The import's summary: "{eklendi} satır eklendi[, {hatali} satır atlandı]",
// then the joined name, the targets left empty, the formula cells without a
// result and the rows whose date could not be read, each named.
std::string ozet_metni(const Aktarim& a, const KolonHaritasi& h, std::size_t degersiz_formul = 0);

}  // namespace io
