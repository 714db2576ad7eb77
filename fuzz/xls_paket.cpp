// SPDX-License-Identifier: GPL-3.0-or-later
// The program's half of the .xls read: the bytes the reader's child hands
// back through the pipe, read as the program reads them, and the import's
// road on. In fuzz_tablo_xls these bytes are what FreeXL made of a file;
// here they are anything, as they could be from a child that a crafted file
// led astray. No fork, so this target runs at the speed of the code it tests.
#include <new>

#include "io/okuyucu/paket.h"
#include "ortak.h"

namespace {

std::string_view packet;

// The module's entry with the child's bytes in place of a child, failures
// caught as the module's entry catches them.
void read_packet(const char*, io::OkumaTuru, const io::OkumaAyari*, io::OkumaSonucu* s) {
    auto fail = [&](const char* hata) {
        *s = io::OkumaSonucu();
        s->basarisiz = true;
        s->hata = hata;
    };
    try {
        s->tablo = io::Tablo();
        io::okuyucu::paketi_coz(packet, s->tablo);
    } catch (const std::bad_alloc&) {
        fail("bellek yetmedi");
    } catch (const std::exception& e) {
        fail(e.what());
    }
}

bool same(const io::Tablo& a, const io::Tablo& b) {
    if (a.kolonlar != b.kolonlar || a.satir_sayisi() != b.satir_sayisi()) return false;
    for (std::size_t r = 0; r < a.satir_sayisi(); ++r)
        for (std::size_t k = 0; k < a.genislik(); ++k) {
            io::Hucre x = a.hucre(r, k), y = b.hucre(r, k);
            if (x.tur != y.tur || x.metin != y.metin || x.yil != y.yil || x.ay != y.ay ||
                x.gun != y.gun || a.satir_numarasi(r) != b.satir_numarasi(r))
                return false;
        }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    packet = std::string_view(reinterpret_cast<const char*>(data), size);
    // The import checks that the path is a regular file before the module runs.
    static const std::string path = fuzz::as_file(data, 0, ".xls");
    io::ModulArayuzu module = *rd_tablo_okuyucu_v1();
    module.oku = &read_packet;

    io::OkumaSonucu direct;
    read_packet(path.c_str(), io::OkumaTuru::xls, nullptr, &direct);
    if (!direct.basarisiz) {
        // A table the child could send reads back as itself.
        io::Tablo again;
        io::okuyucu::paketi_coz(io::okuyucu::tablo_paketi(direct.tablo), again);
        FUZZ_CHECK(same(direct.tablo, again));
    }
    fuzz::import_checks(io::tablo_oku(path, module));
    return 0;
}
