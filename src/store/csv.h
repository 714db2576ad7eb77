// SPDX-License-Identifier: GPL-3.0-or-later
// The register's CSV form: UTF-8, comma separated, double quotes only where
// a field needs them, CR LF after every row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace store {

// A record: its texts in column order. A row read from a file may hold any
// number of fields, none for a blank line.
using Kayit = std::vector<std::string>;

// Longest field, in characters, that a read accepts.
inline constexpr std::size_t ALAN_SINIRI = 131072;

// A read that fails as a whole: its text is the failure's description.
class CsvHatasi : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Appends one row, ending in CR LF.
void csv_satir_ekle(std::string& out, const Kayit& kayit);
std::string csv_satiri(const Kayit& kayit);

// A parsed file held compactly: it keeps the file's text, and a field is a
// piece of it; only fields that had to be unescaped are stored apart. So a
// large register parses and frees quickly.
class CsvTablo {
  public:
    std::size_t satir_sayisi() const { return satir_basi_.size() - 1 - ilk_; }
    std::size_t alan_sayisi(std::size_t satir) const {
        return satir_basi_[ilk_ + satir + 1] - satir_basi_[ilk_ + satir];
    }
    std::string_view alan(std::size_t satir, std::size_t i) const {
        const Alan& a = alanlar_[satir_basi_[ilk_ + satir] + i];
        const std::string& b = (a.bas & AYRI) ? ayri_ : icerik_;
        return std::string_view(b).substr(a.bas & ~AYRI, a.uzunluk);
    }
    Kayit kayit(std::size_t satir) const;
    std::vector<Kayit> kayitlar() const;
    // Same fields with the same texts?
    bool ayni_satir(std::size_t satir, const CsvTablo& diger, std::size_t diger_satir) const;
    // Leaves out the first row (the header).
    void ilk_satiri_birak() {
        if (satir_sayisi() > 0) ++ilk_;
    }
    // The text the table was parsed from.
    std::string_view icerik() const { return icerik_; }
    // The text ends inside a quoted field that never closed.
    bool tirnak_acik_bitti() const { return acik_bitti_; }
    // The text does not end inside a quoted field, as a copy cut off in a
    // description does: rows appended after it would become text of that
    // field. (A last row without its row end is taken as a hand-edited file;
    // a copy still being written is told by its changing status instead.)
    bool butun() const { return !acik_bitti_; }

    // Whether the text is exactly what the register's writer makes of the
    // rows: the header row baslik, then every row as csv_satir_ekle writes it.
    bool yazim_biciminde(std::string_view baslik) const;

    // Rows [satir, satir + silinen) replaced by the rows of metin (whole
    // rows in the CSV form, parsed as a file would be).
    struct Degisim {
        std::size_t satir;
        std::size_t silinen;
        std::string metin;
    };
    // The table with the changes made, given in increasing, disjoint order;
    // its text is this text with each change spliced in at the rows' bytes.
    // Throws CsvHatasi as csv_tablo_coz.
    CsvTablo degistirilmis(const std::vector<Degisim>& degisimler) const;

    // The same changes made on this table itself, in two steps, so that the
    // file can be written between them: hazirla checks them (throwing
    // CsvHatasi as degistirilmis does) and gives the new text in pieces, all
    // of this table's text but the rows the changes replace; uygula then
    // makes them. A single change reuses the table's buffers, so that a save
    // of one record neither copies nor allocates the whole register.
    // uygula either completes or leaves the table as it was; it answers
    // whether it moved the table to new buffers, the old ones given back to
    // the allocator.
    class Hazirlik {
      public:
        // The new text, piece after piece; valid until the table changes.
        const std::vector<std::string_view>& parcalar() const { return parcalar_; }

      private:
        friend class CsvTablo;
        std::vector<Degisim> degisimler_;
        std::vector<CsvTablo> yeniler_;
        std::vector<std::string_view> parcalar_;
    };
    Hazirlik hazirla(std::vector<Degisim> degisimler) const;
    bool uygula(Hazirlik h);

  private:
    friend CsvTablo csv_tablo_coz(std::string icerik, char ayirici);
    static constexpr std::uint32_t AYRI = 0x80000000u;  // the field lies in ayri_
    struct Alan {
        std::uint32_t bas;
        std::uint32_t uzunluk;
    };
    std::string icerik_;
    std::string ayri_;  // unescaped fields
    std::vector<Alan> alanlar_;
    std::vector<std::uint32_t> satir_basi_{0};  // row r: fields [satir_basi_[r], satir_basi_[r+1])
    std::vector<std::uint32_t> satir_bayt_{0};  // row r: bytes [satir_bayt_[r], satir_bayt_[r+1])
    std::size_t ilk_ = 0;
    bool acik_bitti_ = false;
};

// Parses a whole file's text into rows (the header row included), its fields
// separated by ayirici: ',' (the register's form), ';' (as spreadsheet
// programs write CSV under Turkish settings) or a tab. Throws CsvHatasi on bytes that
// are not UTF-8, on a field over ALAN_SINIRI and on a text of 2 GB or more.
CsvTablo csv_tablo_coz(std::string icerik, char ayirici = ',');
inline CsvTablo csv_tablo_coz(std::string_view icerik, char ayirici = ',') {
    return csv_tablo_coz(std::string(icerik), ayirici);
}
std::vector<Kayit> csv_coz(std::string_view icerik, char ayirici = ',');

}  // namespace store
