// SPDX-License-Identifier: GPL-3.0-or-later
#include "belge/yazi_tipi.h"

#include <algorithm>
#include <array>

#include "platform/ortam.h"
#include "store/dosya.h"

namespace belge {
namespace fs = std::filesystem;

// An empty result makes yazi_tipi_yolu skip the two folders that are relative to the program.
fs::path program_klasoru() {
    const fs::path exe = platform::program_yolu();
    return exe.empty() ? fs::path() : exe.parent_path();
}

std::optional<fs::path> yazi_tipi_yolu(std::string_view dosya_adi) {
    std::vector<fs::path> klasorler;
    if (fs::path p = program_klasoru(); !p.empty()) {
        klasorler.push_back(p / "fonts");
        klasorler.push_back(p.parent_path() / "share" / "rudodedi" / "fonts");
    }
    for (const char* k :
         {"/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/liberation",
          "/usr/share/fonts/truetype/dejavu"})
        klasorler.emplace_back(k);
    // The first folder holding the file wins, so the order above is the priority. For a program in
    // /opt/x/bin that is /opt/x/bin/fonts, then /opt/x/share/rudodedi/fonts. With the error code,
    // a folder that cannot be examined counts as not having the file.
    for (const auto& k : klasorler) {
        std::error_code ec;
        fs::path yol = k / dosya_adi;
        if (fs::is_regular_file(yol, ec)) return yol;
    }
    return std::nullopt;
}

namespace {

// Big-endian reads that refuse to run past the data.
struct Okuyucu {
    // Both members only refer to data owned elsewhere, so a reader must not outlive the file's
    // contents or the path.
    std::string_view veri;
    const fs::path& yol;

    [[noreturn]] void bozuk() const {
        throw YaziTipiHatasi("'" + yol.string() + "' okunabilir bir TrueType yazı tipi değil");
    }
    std::uint32_t u(std::size_t konum, int bayt) const {
        // Compares the bytes left instead of adding to konum, which could wrap around; the first
        // test keeps the subtraction from going below zero.
        if (konum > veri.size() || veri.size() - konum < static_cast<std::size_t>(bayt)) bozuk();
        std::uint32_t v = 0;
        for (int i = 0; i < bayt; ++i) v = v << 8 | static_cast<unsigned char>(veri[konum + i]);
        return v;
    }
    std::uint16_t u16(std::size_t k) const { return static_cast<std::uint16_t>(u(k, 2)); }
    std::int16_t i16(std::size_t k) const { return static_cast<std::int16_t>(u16(k)); }
    std::uint32_t u32(std::size_t k) const { return u(k, 4); }
};

}  // namespace

// Glyph 0 means "missing", so each BMP character counts as missing until the character map fills
// it in.
TtfYaziTipi::TtfYaziTipi(const fs::path& yol) : yol_(yol), bmp_(0x10000, 0) {
    std::string icerik;
    try {
        icerik = store::dosyayi_oku(yol, 64u << 20);
    } catch (const store::DosyaHatasi& e) {
        throw YaziTipiHatasi(e.what());
    }
    const Okuyucu r{icerik, yol_};
    // Looks a table up in the font's directory: 16-byte records after a 12-byte header, each with
    // the tag first and the table's file offset at byte 8.
    auto tablo = [&](std::string_view ad) -> std::size_t {
        const std::uint16_t n = r.u16(4);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t k = 12 + 16 * i;
            if (icerik.compare(k, 4, ad) == 0) return r.u32(k + 8);
        }
        r.bozuk();
    };
    const std::size_t head = tablo("head"), hhea = tablo("hhea"), hmtx = tablo("hmtx"),
                      cmap = tablo("cmap"), maxp = tablo("maxp");
    const int birim = r.u16(head + 18);
    // The units per em divide every measure below, so zero is refused first.
    if (birim == 0) r.bozuk();
    yukselti_ = r.i16(hhea + 4) * 1000 / birim;
    // The font stores the descent as a negative number, and alcalti_ keeps it positive: -434 at
    // 2048 units per em becomes 211.
    alcalti_ = -r.i16(hhea + 6) * 1000 / birim;
    const std::size_t glif_sayisi = r.u16(maxp + 4);
    const std::size_t olcu_sayisi = r.u16(hhea + 34);
    if (olcu_sayisi == 0) r.bozuk();
    genislikler_.resize(glif_sayisi);
    for (std::size_t g = 0; g < glif_sayisi; ++g) {
        // Glyphs past the last full metric share its advance: with 3 metrics, glyph 5 reads entry
        // 2. An advance of 1139 at 2048 units per em is stored as 556.
        const unsigned ilerleme = r.u16(hmtx + 4 * std::min(g, olcu_sayisi - 1));
        genislikler_[g] = static_cast<std::int16_t>(ilerleme * 1000 / static_cast<unsigned>(birim));
    }

    // Windows' Unicode maps: the full one (format 12) where there is one.
    std::size_t bicim4 = 0, bicim12 = 0;
    // Subtable offsets count from the start of cmap. When several subtables of one format match,
    // the last one is kept; zero means none was found.
    for (std::size_t i = 0, n = r.u16(cmap + 2); i < n; ++i) {
        const std::size_t k = cmap + 4 + 8 * i;
        const unsigned platform = r.u16(k), kodlama = r.u16(k + 2);
        const std::size_t alt = cmap + r.u32(k + 4);
        const unsigned bicim = r.u16(alt);
        if (bicim == 12 && (platform == 0 || (platform == 3 && kodlama == 10))) bicim12 = alt;
        if (bicim == 4 && (platform == 0 || (platform == 3 && kodlama == 1))) bicim4 = alt;
    }
    // Drops glyph numbers beyond the font's count, which keeps the lookup into genislikler_ in
    // range.
    auto koy = [&](char32_t c, std::uint32_t g) {
        if (g >= glif_sayisi) return;
        if (c < 0x10000) bmp_[c] = static_cast<std::uint16_t>(g);
    };
    if (bicim12) {
        for (std::size_t i = 0, n = r.u32(bicim12 + 12); i < n; ++i) {
            const std::size_t k = bicim12 + 16 + 12 * i;
            const char32_t bas = r.u32(k), son = std::min<char32_t>(r.u32(k + 4), 0x10FFFF);
            const std::uint32_t ilk = r.u32(k + 8);
            if (son < bas) continue;
            for (char32_t c = bas; c <= son && c < 0x10000; ++c) koy(c, ilk + (c - bas));
            // A group crossing the BMP's end is split. One from 0xFFF0 to 0x10005 with first glyph
            // 100 leaves a part here that starts at 0x10000 with glyph 116.
            if (son >= 0x10000)
                ust_.push_back({std::max<char32_t>(bas, 0x10000), son,
                                ilk + (std::max<char32_t>(bas, 0x10000) - bas)});
        }
    } else if (bicim4) {
        // The field holds twice the segment count. Four parallel arrays follow, with two padding
        // bytes after the first, hence the extra 2 in baslar.
        const std::size_t n = r.u16(bicim4 + 6) / 2;
        const std::size_t sonlar = bicim4 + 14, baslar = sonlar + 2 * n + 2,
                          farklar = baslar + 2 * n, araliklar = farklar + 2 * n;
        for (std::size_t s = 0; s < n; ++s) {
            const unsigned son = r.u16(sonlar + 2 * s), bas = r.u16(baslar + 2 * s);
            const unsigned fark = r.u16(farklar + 2 * s), aralik = r.u16(araliklar + 2 * s);
            for (unsigned c = bas; c <= son && c != 0xFFFF; ++c) {
                unsigned g;
                if (aralik == 0) {
                    // The delta works modulo 65536: character 0x41 with delta 0xFFE4 gives glyph
                    // 37.
                    g = (c + fark) & 0xFFFF;
                } else {
                    // A nonzero range offset counts from its own position in the file, not from
                    // the start of the table. A 0 read there means missing and must not get the
                    // delta added.
                    g = r.u16(araliklar + 2 * s + aralik + 2 * (c - bas));
                    if (g != 0) g = (g + fark) & 0xFFFF;
                }
                koy(c, g);
            }
        }
    } else {
        r.bozuk();
    }
}

std::uint16_t TtfYaziTipi::glif(char32_t c) const {
    if (c < 0x10000) return bmp_[c];
    for (const Grup& g : ust_)
        if (c >= g.bas && c <= g.son) {
            // ust_ is filled without koy's range check, so the glyph number is checked here
            // instead.
            const std::uint32_t glif = g.ilk_glif + (c - g.bas);
            return glif < genislikler_.size() ? static_cast<std::uint16_t>(glif) : 0;
        }
    return 0;
}

int TtfYaziTipi::genislik(char32_t c) const {
    const std::uint16_t g = glif(c);
    // Glyph 0 may have an advance of its own in the font; a missing character still measures 0.
    return g ? genislikler_[g] : 0;
}

}  // namespace belge
