// SPDX-License-Identifier: GPL-3.0-or-later
// The formula results read from an .xls file's own workbook stream, without
// the child process the import reads it in: the compound document's chains
// and the records' lengths are the file's to lie about.
#include <vector>

#include "io/okuyucu/biff.h"
#include "ortak.h"
#include "store/tarih.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<unsigned char> bytes(data, data + size);
    const io::okuyucu::XlsFormulleri f = io::okuyucu::xls_formulleri(bytes);
    FUZZ_CHECK(text::valid_utf8(f.ilk_sayfa));
    for (const auto& [yer, sonuc] : f.sonuclar) {
        FUZZ_CHECK(yer.first <= 0xFFFF && yer.second <= 0xFFFF);
        if (sonuc.tur == io::okuyucu::FormulSonucu::Tur::yazi)
            FUZZ_CHECK(text::valid_utf8(sonuc.metin));
        else
            FUZZ_CHECK(store::gecerli_tarih(sonuc.zaman.yil, sonuc.zaman.ay, sonuc.zaman.gun));
    }
    return 0;
}
