// SPDX-License-Identifier: GPL-3.0-or-later
// Writes zip packages for the hostile-input tests: small workbooks, and
// parts that inflate to far more than the package holds.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace hostile {

// A part made of `bas`, `tekrar` n times, then `son`.
struct Tekrar {
    std::string bas, tekrar, son;
    std::uint64_t n = 0;
    std::uint64_t boyut() const { return bas.size() + tekrar.size() * n + son.size(); }
};

class ZipYazici {
  public:
    void ekle(const std::string& ad, const std::string& icerik) {
        ekle(ad, Tekrar{icerik, "", "", 0});
    }

    // A part far larger than its compressed form: each copy of the repeated
    // piece is deflated once after a full flush, so its bytes are the same
    // every time and are simply copied. `beyan` overrides the size the
    // package states (a package that lies about it).
    void ekle(const std::string& ad, const Tekrar& t,
              std::optional<std::uint32_t> beyan = std::nullopt) {
        if (t.boyut() > UINT32_MAX) throw std::runtime_error("part needs zip64");
        Deflate d;
        std::string sikisik = d.parca(t.bas, Z_FULL_FLUSH);
        uLong crc =
            crc32(0, reinterpret_cast<const Bytef*>(t.bas.data()), static_cast<uInt>(t.bas.size()));
        if (t.n > 0) {
            // Copies in blocks of about a megabyte.
            std::uint64_t kopya = std::max<std::uint64_t>(1, (1u << 20) / t.tekrar.size());
            std::string blok;
            for (std::uint64_t i = 0; i < kopya && i < t.n; ++i) blok += t.tekrar;
            std::string b1 = d.parca(blok, Z_FULL_FLUSH);
            std::string b2 = d.parca(blok, Z_FULL_FLUSH);
            if (b1 != b2) throw std::runtime_error("deflate is not repeatable");
            uLong bcrc = crc32(0, reinterpret_cast<const Bytef*>(blok.data()),
                               static_cast<uInt>(blok.size()));
            std::uint64_t bloklar = t.n / (blok.size() / t.tekrar.size());
            sikisik.reserve(sikisik.size() + b1.size() * bloklar);
            for (std::uint64_t i = 0; i < bloklar; ++i) {
                sikisik += b1;
                crc = crc32_combine(crc, bcrc, static_cast<z_off_t>(blok.size()));
            }
            std::string kalan;
            for (std::uint64_t i = bloklar * (blok.size() / t.tekrar.size()); i < t.n; ++i)
                kalan += t.tekrar;
            sikisik += Deflate().parca(kalan, Z_FULL_FLUSH);
            crc = crc32(crc, reinterpret_cast<const Bytef*>(kalan.data()),
                        static_cast<uInt>(kalan.size()));
        }
        sikisik += Deflate().parca(t.son, Z_FINISH);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(t.son.data()),
                    static_cast<uInt>(t.son.size()));

        Giris g;
        g.ad = ad;
        g.yer = static_cast<std::uint32_t>(veri_.size());
        g.crc = static_cast<std::uint32_t>(crc);
        g.sikisik = static_cast<std::uint32_t>(sikisik.size());
        g.acik = beyan ? *beyan : static_cast<std::uint32_t>(t.boyut());
        baslik(veri_, 0x04034b50, g, false);
        veri_ += sikisik;
        girisler_.push_back(g);
    }

    // The package's bytes: the parts, then the central directory.
    std::string bitir() const {
        std::string out = veri_;
        const auto dizin = static_cast<std::uint32_t>(out.size());
        for (const auto& g : girisler_) baslik(out, 0x02014b50, g, true);
        const auto boy = static_cast<std::uint32_t>(out.size() - dizin);
        u32(out, 0x06054b50);
        u16(out, 0);
        u16(out, 0);
        u16(out, static_cast<std::uint16_t>(girisler_.size()));
        u16(out, static_cast<std::uint16_t>(girisler_.size()));
        u32(out, boy);
        u32(out, dizin);
        u16(out, 0);
        return out;
    }

  private:
    // Raw deflate; a fresh stream's later pieces go on where it stopped.
    class Deflate {
      public:
        Deflate() {
            if (deflateInit2(&z_, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
                throw std::runtime_error("deflateInit2");
        }
        ~Deflate() { deflateEnd(&z_); }
        Deflate(const Deflate&) = delete;
        Deflate& operator=(const Deflate&) = delete;
        // A piece ended by a full flush refers to nothing before it, so the
        // output of another stream may follow it.
        std::string parca(const std::string& s, int flush) {
            std::string out;
            std::vector<unsigned char> buf(1 << 16);
            z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(s.data()));
            z_.avail_in = static_cast<uInt>(s.size());
            int r;
            do {
                z_.next_out = buf.data();
                z_.avail_out = static_cast<uInt>(buf.size());
                r = deflate(&z_, flush);
                out.append(reinterpret_cast<char*>(buf.data()), buf.size() - z_.avail_out);
            } while (z_.avail_out == 0 || (flush == Z_FINISH && r != Z_STREAM_END));
            return out;
        }

      private:
        z_stream z_{};
    };

    struct Giris {
        std::string ad;
        std::uint32_t yer = 0, crc = 0, sikisik = 0, acik = 0;
    };
    static void u16(std::string& s, std::uint16_t v) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>(v >> 8);
    }
    static void u32(std::string& s, std::uint32_t v) {
        u16(s, static_cast<std::uint16_t>(v & 0xFFFF));
        u16(s, static_cast<std::uint16_t>(v >> 16));
    }
    static void baslik(std::string& s, std::uint32_t imza, const Giris& g, bool merkez) {
        u32(s, imza);
        if (merkez) u16(s, 20);  // made by
        u16(s, 20);              // needed to extract
        u16(s, 0);               // flags
        u16(s, 8);               // deflate
        u16(s, 0);               // time
        u16(s, 0x21);            // date
        u32(s, g.crc);
        u32(s, g.sikisik);
        u32(s, g.acik);
        u16(s, static_cast<std::uint16_t>(g.ad.size()));
        u16(s, 0);  // extra field
        if (merkez) {
            u16(s, 0);  // comment
            u16(s, 0);  // disk
            u16(s, 0);  // internal attributes
            u32(s, 0);  // external attributes
            u32(s, g.yer);
        }
        s += g.ad;
    }

    std::string veri_;
    std::vector<Giris> girisler_;
};

// The parts of a small workbook: its first sheet, and shared strings.
inline void kitap_bolumleri(ZipYazici& z) {
    z.ekle(
        "[Content_Types].xml",
        R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>)");
    z.ekle(
        "_rels/.rels",
        R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)");
    z.ekle(
        "xl/workbook.xml",
        R"(<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Sayfa1" sheetId="1" r:id="rId1"/></sheets></workbook>)");
    z.ekle(
        "xl/_rels/workbook.xml.rels",
        R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>)");
}

inline const std::string SAYFA_BASI =
    R"(<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
inline const std::string SAYFA_SONU = "</sheetData></worksheet>";
inline const std::string METINLER_BASI =
    R"(<?xml version="1.0" encoding="UTF-8"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";

// One row of inline strings.
inline std::string satir(int r, const std::vector<std::string>& hucreler) {
    std::string s = "<row r=\"" + std::to_string(r) + "\">";
    char kolon = 'A';
    for (const auto& h : hucreler)
        s += std::string("<c r=\"") + kolon++ + std::to_string(r) + "\" t=\"inlineStr\"><is><t>" +
             h + "</t></is></c>";
    return s + "</row>";
}

// A small workbook: a header row, then the rows given.
inline std::string kucuk_kitap(const std::vector<std::vector<std::string>>& satirlar) {
    ZipYazici z;
    kitap_bolumleri(z);
    std::string sayfa = SAYFA_BASI;
    for (std::size_t i = 0; i < satirlar.size(); ++i)
        sayfa += satir(static_cast<int>(i + 1), satirlar[i]);
    z.ekle("xl/worksheets/sheet1.xml", sayfa + SAYFA_SONU);
    z.ekle("xl/sharedStrings.xml", METINLER_BASI + "</sst>");
    return z.bitir();
}

}  // namespace hostile
