// SPDX-License-Identifier: GPL-3.0-or-later
// The import's column resolution and date normalisation. The input's lines
// are column names and, each on its own, a date cell's text.
#include "ortak.h"

namespace {

bool real_date(int y, int m, int d) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= days[m - 1] + (m == 2 && leap);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view s(reinterpret_cast<const char*>(data), size);
    if (!text::valid_utf8(s)) return 0;  // names and cells reach here as UTF-8
    std::vector<std::string> lines;
    for (std::size_t i = 0; i <= s.size();) {
        std::size_t j = s.find('\n', i);
        if (j == std::string_view::npos) j = s.size();
        lines.emplace_back(s.substr(i, j - i));
        i = j + 1;
    }
    const auto today = [] { return std::string("BUGUN"); };
    for (const auto& l : lines) {
        std::string n = io::normalize(l);
        for (unsigned char c : n) FUZZ_CHECK(c < 0x80 && c != ' ' && c != '.' && c != '_');
        std::string d = io::tarih_normalize(io::Hucre::yazi(l), today);
        if (d != "BUGUN") {
            auto t = store::tarih_parse(d);
            FUZZ_CHECK(d.size() == 10 && t && real_date(t->yil, t->ay, t->gun));
        }
    }
    // Date cells: any day the reader could hand over.
    if (size >= 4) {
        io::ZamanDamgasi z;
        z.yil = (data[0] << 8 | data[1]) % 10000;
        z.ay = data[2] % 14;
        z.gun = data[3] % 33;
        std::string d = io::tarih_normalize(io::Hucre::tarih(z), today);
        if (real_date(z.yil, z.ay, z.gun)) FUZZ_CHECK(store::tarih_parse(d).has_value());
    }
    io::KolonHaritasi h = io::kolon_haritasi_coz(lines);
    std::size_t notes = 0;
    for (std::size_t t = 0; t < h.hedefler.size(); ++t) {
        const io::Kaynak& k = h.hedefler[t];
        if (k.tur == io::Kaynak::Tur::kolon) {
            FUZZ_CHECK(k.kolon < lines.size());
            // Matched as it is, on the second try with ı read as i, or by a
            // form of the office headings' table for that target.
            const std::string_view hedef = io::GEREKLI_KOLONLAR[t];
            const std::string& ad = lines[k.kolon];
            bool tablodan = false;
            for (const io::BaslikBicimi& b : io::BASLIK_TABLOSU)
                if (b.hedef == store::ICE_AKTARILANLAR[t] &&
                    (io::normalize(ad) == io::normalize(b.bicim) ||
                     io::normalize_noktasiz_i(ad) == io::normalize_noktasiz_i(b.bicim)))
                    tablodan = true;
            FUZZ_CHECK(h.tablodan[t]
                           ? tablodan
                           : io::normalize(ad) == io::normalize(hedef) ||
                                 io::normalize_noktasiz_i(ad) == io::normalize_noktasiz_i(hedef));
        } else {
            ++notes;
            if (k.tur == io::Kaynak::Tur::birlesik)
                FUZZ_CHECK(store::ICE_AKTARILANLAR[t] == store::kolon::ADI_SOYADI);
        }
    }
    FUZZ_CHECK(io::eksik_kolonlar(h).size() + (h.hedefler[1].tur == io::Kaynak::Tur::birlesik) ==
               notes);
    // No column serves two targets.
    std::vector<int> takers(lines.size());
    for (const io::Kaynak& k : h.hedefler)
        if (k.tur == io::Kaynak::Tur::kolon) FUZZ_CHECK(++takers[k.kolon] == 1);
    return 0;
}
