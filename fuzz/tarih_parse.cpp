// SPDX-License-Identifier: GPL-3.0-or-later
// The parse of record dates, and the wider one of the date filter's entries
// and the import's texts.
#include "ortak.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view s(reinterpret_cast<const char*>(data), size);
    auto y = store::yazilan_tarih_parse(s);
    if (y) {
        FUZZ_CHECK(s.size() >= 8 && s.size() <= 10);
        FUZZ_CHECK(store::gecerli_tarih(y->yil, y->ay, y->gun));
        FUZZ_CHECK(store::yazilan_tarih_parse(store::tarih_metni(*y)) == y);
    }
    auto t = store::tarih_parse(s);
    if (!t) return 0;
    FUZZ_CHECK(y == t);  // every record date reads the same in the wider parse
    FUZZ_CHECK(s.size() >= 8 && s.size() <= 10);
    FUZZ_CHECK(t->yil >= 1 && t->yil <= 9999 && t->ay >= 1 && t->ay <= 12 && t->gun >= 1);
    // Its day in the register's own form reads back as the same day.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", t->gun, t->ay, t->yil);
    FUZZ_CHECK(store::tarih_parse(buf) == t);
    return 0;
}
