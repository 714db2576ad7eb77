// SPDX-License-Identifier: GPL-3.0-or-later
// The table an import reads: column names from the first row, then one cell
// per row and column. Shared by the program and the spreadsheet reader
// module, which fills it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace io {

// A date, with its time of day for a date-time value.
struct ZamanDamgasi {
    int yil = 0, ay = 0, gun = 0;
    int saat = 0, dakika = 0, saniye = 0;
};

// A cell as the import sees it. Its text lives in the table it came from.
struct Hucre {
    enum class Tur : std::uint8_t { yok, metin, tarih };
    Tur tur = Tur::yok;
    // For a date the day is kept beside the text form.
    std::int16_t yil = 0;
    std::int8_t ay = 0, gun = 0;
    std::string_view metin;  // the ordinary text form; empty for a missing cell

    static Hucre yazi(std::string_view s) { return Hucre{Tur::metin, 0, 0, 0, s}; }
    // A date whose text form is `metin` (see tarih_metni).
    static Hucre tarih(const ZamanDamgasi& z, std::string_view metin = {}) {
        return Hucre{Tur::tarih, static_cast<std::int16_t>(z.yil), static_cast<std::int8_t>(z.ay),
                     static_cast<std::int8_t>(z.gun), metin};
    }
};

// The text form of a date: 2024-03-05, or 2024-03-05 10:00:00 when there is
// a time of day.
std::string tarih_metni(const ZamanDamgasi& z);

// Rows of cells, their texts kept together in one buffer and each cell in
// eight bytes, so that a table costs little more than its texts.
class Tablo {
  public:
    std::vector<std::string> kolonlar;

    std::size_t genislik() const { return kolonlar.size(); }
    std::size_t satir_sayisi() const { return genislik() ? yerler_.size() / genislik() : 0; }
    std::size_t hucre_sayisi() const { return yerler_.size(); }
    std::size_t metin_baytlari() const { return metinler_.size(); }
    Hucre hucre(std::size_t satir, std::size_t kolon) const;

    // The row's number as a spreadsheet program or an editor shows it (the
    // header is row 1; for a CSV file the line where the row begins).
    std::size_t satir_numarasi(std::size_t satir) const {
        return satir < numaralar_.size() ? numaralar_[satir] : satir + 2;
    }

    // Appends a row of missing cells; the setters below fill the last row.
    // numara: its number in the file, 0 for the one after the last.
    void satir_ekle(std::size_t numara = 0);
    void yazi_koy(std::size_t kolon, std::string_view s);
    void tarih_koy(std::size_t kolon, const ZamanDamgasi& z);
    void son_satiri_sil();
    // Room for what is expected; memory not yet written costs nothing.
    void ayir(std::size_t hucreler, std::size_t metin_baytlari);

  private:
    // Where a cell's text lies in metinler_; the top two bits of uzunluk
    // hold the cell's kind. A date's day is read back from its text form.
    struct Yer {
        std::uint32_t bas = 0, uzunluk = 0;
    };
    void koy(std::size_t kolon, Hucre::Tur tur, std::string_view s);

    std::vector<Yer> yerler_;
    std::vector<std::uint32_t> numaralar_;  // one per row
    std::string metinler_;
    std::size_t son_satir_metni_ = 0;  // where the last row's texts begin
};

// What a reader hands back; the module never lets an exception out.
struct OkumaSonucu {
    bool basarisiz = false;     // as everywhere in the program: the operation failed
    bool iptal_edildi = false;  // the user stopped the read (basarisiz as well)
    std::string hata;           // the reader's text for the failure
    Tablo tablo;
    // Formula cells whose result the file does not hold; they read as missing.
    std::size_t degersiz_formul = 0;
};

// What a read is told besides the file.
struct OkumaAyari {
    // Set from the window's thread when the user stops the import.
    const std::atomic<bool>* iptal = nullptr;
    // How long the .xls reader's process may run; 0: by the file's size.
    std::int64_t sure_ms = 0;
};

// How the number formats of workbooks are read.
namespace bicim {

enum class Tur { sayi, tarih, saat };

// A built-in number format id (14-22, 27-36, 45-47, 50-58 are dates or times).
Tur yerlesik(int id);
// A format code as workbooks store it: quoted texts, escaped characters,
// colours, locales and conditions in brackets do not count.
Tur kod_turu(std::string_view kod);

// A serial day number of the 1900 or the 1904 date system, rounded to the
// second; nothing outside the years 1 to 9999.
std::optional<ZamanDamgasi> seri_tarih(double seri, bool tarih1904);
// An ISO 8601 text as stored in date cells: 2024-03-05, 2024-03-05T10:00:00.
std::optional<ZamanDamgasi> iso_tarih(std::string_view s);
// HH:MM:SS of the fraction of a day, rounded to the second.
std::string saat_metni(double seri);
// A number as a user reads it: whole numbers without a fraction ("1234"),
// others in their shortest exact form ("12.5").
std::string sayi_metni(double d);

}  // namespace bicim

// The module's entry point, looked up by this name after loading.
inline constexpr const char* MODUL_ADI = "rudodedi-tablo.so";
inline constexpr const char* MODUL_GIRISI = "rd_tablo_okuyucu_v1";

enum class OkumaTuru : int { xls = 1, xlsx = 2, icerikten = 3 };

struct ModulArayuzu {
    int surum;
    std::size_t hucre_boyu, tablo_boyu, sonuc_boyu;  // both sides must agree
    std::size_t ayar_boyu;
    void (*oku)(const char* yol, OkumaTuru tur, const OkumaAyari* ayar, OkumaSonucu* sonuc);
};
inline constexpr int MODUL_SURUMU = 5;

// Most cells a table may hold, so that a crafted file cannot exhaust memory.
inline constexpr std::size_t HUCRE_SINIRI = 20'000'000;
// Largest file, and largest unpacked part of a workbook, that an import
// reads: a read takes a few times the bytes, and a million records of the
// register come to about 200 MB. Files beyond are refused by their size
// before anything is read.
inline constexpr std::uint64_t DOSYA_BAYT_SINIRI = 256ull << 20;
inline constexpr std::uint64_t PARCA_BAYT_SINIRI = 192ull << 20;

// Thrown where a read sees that the user stopped the import.
struct Durduruldu {};
// The text of a read the user stopped.
inline constexpr const char* IPTAL_METNI = "içe aktarma durduruldu";

}  // namespace io
