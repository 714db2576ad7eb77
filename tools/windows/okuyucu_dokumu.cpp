// SPDX-License-Identifier: GPL-3.0-or-later
// Writes what the spreadsheet readers make of each workbook named, cell by
// cell, so that the Windows build's readers can be held against the Linux
// build's: okuyucu_dokumu FILE...
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "io/hucre.h"
#include "io/okuyucu/okuyucular.h"

namespace {

// A reader's entry point with the file and the table first; later
// parameters (the readers gain options) get their defaults.
template <class F>
struct Giris;
template <class R, class A, class B, class... Ek>
struct Giris<R (*)(A, B, Ek...)> {
    template <class V>
    static void cagir(R (*f)(A, B, Ek...), V&& v, io::Tablo& t) {
        std::tuple<std::remove_cvref_t<Ek>...> ek{};
        std::apply([&](auto&... e) { f(std::forward<V>(v), t, e...); }, ek);
    }
};
template <class F, class V>
void oku(F f, V&& v, io::Tablo& t) {
    Giris<F>::cagir(f, std::forward<V>(v), t);
}

void dok(const std::string& yol, std::ostream& out) {
    io::Tablo t;
    try {
        if (yol.size() > 5 && yol.compare(yol.size() - 5, 5, ".xlsx") == 0) {
            std::ifstream f(yol, std::ios::binary);
            if (!f) throw std::runtime_error("açılamadı");
            std::vector<unsigned char> veri((std::istreambuf_iterator<char>(f)), {});
            oku(&io::okuyucu::xlsx_oku, std::move(veri), t);
        } else {
            oku(&io::okuyucu::xls_oku, yol, t);
        }
    } catch (const std::exception& e) {
        out << yol << ": hata: " << e.what() << "\n";
        return;
    }
    out << yol << ": " << t.genislik() << " kolon, " << t.satir_sayisi() << " satır\n";
    for (const std::string& k : t.kolonlar) out << "  kolon [" << k << "]\n";
    for (std::size_t s = 0; s < t.satir_sayisi(); ++s) {
        out << "  " << s << ":";
        for (std::size_t k = 0; k < t.genislik(); ++k) {
            io::Hucre h = t.hucre(s, k);
            const char* tur = h.tur == io::Hucre::Tur::yok     ? "-"
                              : h.tur == io::Hucre::Tur::metin ? "m"
                                                               : "t";
            out << " " << tur << "[" << h.metin << "]";
            if (h.tur == io::Hucre::Tur::tarih)
                out << "(" << h.yil << "-" << int(h.ay) << "-" << int(h.gun) << ")";
        }
        out << "\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // Binary, so that the two systems' line ends do not differ.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    std::string hepsi;
    for (int i = 1; i < argc; ++i) {
        std::ostringstream o;
        dok(argv[i], o);
        hepsi += o.str();
    }
    std::fwrite(hepsi.data(), 1, hepsi.size(), stdout);
    return 0;
}
