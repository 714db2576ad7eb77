// SPDX-License-Identifier: GPL-3.0-or-later
// What the fuzz targets share: a fault stops the run with the reason, and
// the import's whole road from a read table to the rows it would append.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "io/hucre.h"
#include "io/ice_aktarma.h"
#include "store/csv.h"
#include "store/depo.h"
#include "store/tarih.h"
#include "text/text.h"

extern "C" const io::ModulArayuzu* rd_tablo_okuyucu_v1();

namespace fuzz {

#define FUZZ_CHECK(cond)                                                                  \
    do {                                                                                  \
        if (!(cond)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                 \
        }                                                                                 \
    } while (0)

// CR LF and lone CR as the register's reader turns them: into LF.
inline std::string lf(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r') {
            out += '\n';
            if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The input as a file named with the extension, in a folder of this process.
inline std::string as_file(const uint8_t* data, size_t size, const char* extension) {
    static const std::string folder = [] {
        std::string t = (std::filesystem::temp_directory_path() / "rd-fuzz-XXXXXX").string();
        if (!::mkdtemp(t.data())) std::abort();
        static std::string removed_at_exit = t;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(removed_at_exit, ec);
        });
        return t;
    }();
    std::string path = folder + "/girdi" + extension;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    return path;
}

// The import from a read table on: column resolution, rows to records, and
// what the register would read back of them.
inline void import_checks(const io::OkumaSonucu& s) {
    if (s.basarisiz) {
        FUZZ_CHECK(!s.hata.empty());  // the box needs a reason
        FUZZ_CHECK(text::valid_utf8(s.hata));
        return;
    }
    const io::Tablo& t = s.tablo;
    for (const auto& k : t.kolonlar) FUZZ_CHECK(text::valid_utf8(k));
    io::KolonHaritasi h = io::kolon_haritasi_coz(t.kolonlar);
    for (const auto& k : h.hedefler) {
        if (k.tur == io::Kaynak::Tur::kolon) FUZZ_CHECK(k.kolon < t.genislik());
        if (k.tur == io::Kaynak::Tur::birlesik)
            FUZZ_CHECK(k.ad_col < t.genislik() && k.soyad_col < t.genislik());
    }
    store::OgrenciDict dict;
    io::Aktarim a = io::satirlari_aktar(
        t, h, dict, [] { return std::string("05-03-2024"); },
        [] { return std::string("00000000-0000-4000-8000-000000000000"); });
    FUZZ_CHECK(a.eklendi + a.hatali == static_cast<int>(t.satir_sayisi()));
    FUZZ_CHECK(a.tarihi_okunamayan <= a.eklendi &&
               a.okunamayan_tarihler.size() ==
                   std::min<std::size_t>(a.tarihi_okunamayan, io::ADI_GECEN_TARIH_SINIRI));
    for (std::size_t r = 0; r < t.satir_sayisi(); ++r)
        FUZZ_CHECK(t.satir_numarasi(r) >= 2 &&
                   (r == 0 || t.satir_numarasi(r) > t.satir_numarasi(r - 1)));
    // The window's preview is the import's first records.
    std::vector<std::vector<std::string>> on =
        io::onizleme(t, h, 5, [] { return std::string("05-03-2024"); });
    FUZZ_CHECK(on.size() <= 5 && on.size() <= static_cast<std::size_t>(a.eklendi));
    // The rows as the import appends them must read back from the register
    // as so many records of eleven fields, each the same text again (but for
    // line ends, which the register reads as LF); the import refuses rows
    // with a field too long for the register before it writes anything.
    if (!a.yazilamayan_alan.empty()) return;
    std::vector<store::Kayit> back = store::csv_coz(a.yeni_satirlar);
    FUZZ_CHECK(back.size() == static_cast<std::size_t>(a.eklendi));
    std::string again;
    for (const auto& r : back) {
        FUZZ_CHECK(r.size() == store::kolon::SAYI);
        FUZZ_CHECK(r[store::kolon::ID] == "00000000-0000-4000-8000-000000000000");
        FUZZ_CHECK(r[store::kolon::TARIH].size() == 10 &&
                   store::tarih_parse(r[store::kolon::TARIH]).has_value());
        store::csv_satir_ekle(again, r);
    }
    FUZZ_CHECK(lf(again) == lf(a.yeni_satirlar));
}

// A table file through the import's reader, as the import reads it.
inline void read_file_checks(const uint8_t* data, size_t size, const char* extension) {
    std::string path = as_file(data, size, extension);
    io::OkumaSonucu s = io::tablo_oku(path, *rd_tablo_okuyucu_v1());
    import_checks(s);
}

}  // namespace fuzz
