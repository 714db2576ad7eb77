// SPDX-License-Identifier: GPL-3.0-or-later
// The register's CSV read: any bytes either fail as a whole or give rows
// that the writer puts back in a form that reads the same.
#include "ortak.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view s(reinterpret_cast<const char*>(data), size);
    store::CsvTablo t;
    try {
        t = store::csv_tablo_coz(s);
    } catch (const store::CsvHatasi& e) {
        FUZZ_CHECK(*e.what() != '\0');
        return 0;
    }
    // The reader looks at eight bytes at a time: the same text read from
    // every other place of those eight, after blank lines (rows without
    // fields), reads the same.
    for (std::size_t k = 1; k < 8; ++k) {
        std::vector<store::Kayit> kaydirilmis =
            store::csv_coz(std::string(k, '\n') + std::string(s));
        std::vector<store::Kayit> beklenen(k);
        for (auto& row : t.kayitlar()) beklenen.push_back(std::move(row));
        FUZZ_CHECK(kaydirilmis == beklenen);
    }
    FUZZ_CHECK(text::valid_utf8(s));
    std::vector<store::Kayit> rows = t.kayitlar();
    std::string written;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        FUZZ_CHECK(t.ayni_satir(r, t, r));
        for (const auto& f : rows[r]) FUZZ_CHECK(f.find('\r') == std::string::npos);
        store::csv_satir_ekle(written, rows[r]);
    }
    std::vector<store::Kayit> again = store::csv_coz(written);
    FUZZ_CHECK(again == rows);
    // The main list reads through the same table without its header.
    store::CsvTablo ohne = store::csv_tablo_coz(s);
    ohne.ilk_satiri_birak();
    FUZZ_CHECK(ohne.satir_sayisi() == (rows.empty() ? 0 : rows.size() - 1));
    return 0;
}
