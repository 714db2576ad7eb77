// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/durum.h"

#include "text/text.h"
#include "ui/main/tek_satir.h"

namespace ui {
namespace {

// Builds the text of the status line. durum_metni starts with the two counts, grouped by binlik,
// then adds the keyword, shortened by kisa, and the date range, each only when the filter has it.
constexpr std::string_view AYRAC = "  ·  ";
// A longer keyword is cut, so that the line keeps its button in view.
constexpr std::size_t ANAHTAR_EN_COK = 40;

std::string kisa(std::string_view s) {
    std::string t = tek_satir(s);
    if (text::length(t) <= ANAHTAR_EN_COK) return t;
    std::size_t i = 0;
    // Steps over 39 whole code points, so a multi-byte letter is not split and the ellipsis makes
    // 40.
    for (std::size_t k = 0; k < ANAHTAR_EN_COK - 1; ++k) text::next_code_point(t, i);
    return t.substr(0, i) + "…";
}

}  // namespace

std::string binlik(std::size_t n) {
    std::string rakamlar = std::to_string(n), out;
    for (std::size_t i = 0; i < rakamlar.size(); ++i) {
        // A dot goes before a digit when the digits left are a multiple of three: in 30000 at i =
        // 2, giving 30.000.
        if (i > 0 && (rakamlar.size() - i) % 3 == 0) out += '.';
        out += rakamlar[i];
    }
    return out;
}

std::string durum_metni(const ListeFiltresi& f, std::size_t gosterilen, std::size_t toplam) {
    std::string m = binlik(gosterilen) + " / " + binlik(toplam) + " kayıt";
    if (f.anahtar_var())
        m.append(AYRAC)
            .append("Anahtar: ")
            .append(kisa(f.yazilan_anahtar()))
            .append(" (")
            .append(f.alan_adi())
            .append(")");
    if (f.baslangic() || f.bitis()) {
        m.append(AYRAC).append("Tarih:");
        if (f.baslangic()) m.append(" ").append(store::tarih_metni(*f.baslangic()));
        // The dash stands even with one end missing, which shows the side left open.
        m.append(" –");
        if (f.bitis()) m.append(" ").append(store::tarih_metni(*f.bitis()));
    }
    return m;
}

}  // namespace ui
