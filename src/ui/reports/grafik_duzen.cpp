// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/reports/grafik_duzen.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "text/text.h"

namespace reports {
namespace {

constexpr std::string_view UC_NOKTA = "\u2026";

double radyan(double aci) { return aci * std::numbers::pi / 180.0; }

bool kontrol_karakteri(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029;
}

}  // namespace

// m / adim + 2 counts the tick marks from 0 to ymax, both included. For a highest count of 7 and
// five marks, step 1 would need 9 and is passed over; step 2 needs 3 + 2 = 5 and gives ymax 8.
Olcek tamsayi_olcek(std::size_t en_buyuk, int en_fazla_cizgi) {
    const long m = static_cast<long>(en_buyuk);
    // Even a huge step needs two marks, so a smaller limit could not be met and the loop would not
    // end.
    const long cizgi = std::max(en_fazla_cizgi, 2);
    for (long onluk = 1;; onluk *= 10) {
        for (long kat : {1L, 2L, 5L}) {
            long adim = kat * onluk;
            if (m / adim + 2 <= cizgi) return {(m / adim + 1) * adim, adim};
        }
    }
}

std::string etiket_metni(std::string_view tip) {
    std::string out;
    // Text that is not valid UTF-8 is returned unchanged, control bytes included, as it cannot be
    // read by code points.
    if (!text::valid_utf8(tip)) return std::string(tip);
    for (std::size_t i = 0; i < tip.size();) {
        char32_t c = text::next_code_point(tip, i);
        text::append_utf8(out, kontrol_karakteri(c) ? U' ' : c);
    }
    return out;
}

std::string kisalt(std::string_view metin, double en_fazla, const Olcu& olc) {
    if (olc(metin) <= en_fazla) return std::string(metin);
    // Character boundaries, so that no character is cut in half.
    std::vector<std::size_t> sinirlar{0};
    if (text::valid_utf8(metin)) {
        for (std::size_t i = 0; i < metin.size();) {
            text::next_code_point(metin, i);
            sinirlar.push_back(i);
        }
    } else {
        // Without valid UTF-8 there are no characters to respect, so a cut may fall after any
        // byte.
        for (std::size_t i = 1; i <= metin.size(); ++i) sinirlar.push_back(i);
    }
    // Spaces at the cut are dropped, so that the ellipsis follows a visible character directly.
    auto aday = [&](std::size_t n) {
        std::string s(metin.substr(0, sinirlar[n]));
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s + std::string(UC_NOKTA);
    };
    // The longest prefix whose shortened form fits; widths grow with length.
    std::size_t lo = 0, hi = sinirlar.size() - 1;
    while (lo < hi) {
        std::size_t mid = (lo + hi + 1) / 2;
        if (olc(aday(mid)) <= en_fazla)
            lo = mid;
        else
            hi = mid - 1;
    }
    std::string sonuc = aday(lo);
    // The search has not measured the candidate of length 0, the bare ellipsis. If even that is
    // too wide, the result is an empty string.
    return olc(sonuc) <= en_fazla ? sonuc : std::string();
}

Uzanti etiket_uzantisi(double genislik, double yukseklik, double aci) {
    if (aci == 0) return {genislik / 2, genislik / 2, yukseklik};
    // Turned about its top right corner, the label hangs down to the left.
    const double c = std::cos(radyan(aci)), s = std::sin(radyan(aci));
    // A label of 100 by 12 pixels at 30 degrees reaches 86.6 to the left, 6 to the right and 50 +
    // 10.4 = 60.4 down.
    return {genislik * c, yukseklik * s, genislik * s + yukseklik * c};
}

double etiket_siniri(double genislik, double yukseklik, double aci, double etiket_yuksekligi,
                     std::size_t kategori_sayisi) {
    double sinir;
    if (aci == 0) {
        sinir = 0.9 * genislik / static_cast<double>(std::max<std::size_t>(kategori_sayisi, 1));
    } else {
        const double c = std::cos(radyan(aci)), s = std::sin(radyan(aci));
        // The second bound is etiket_uzantisi's downward reach solved for the width. On a canvas
        // of 576 by 384, at 30 degrees and a line height of 15, the bounds are 299.3 and 281.2, so
        // 281.2 holds. Both divisors must be positive, so a turned label needs an angle between 0
        // and 90 degrees.
        sinir = std::min(0.45 * genislik / c, (0.4 * yukseklik - etiket_yuksekligi * c) / s);
    }
    return std::max(sinir, 0.0);
}

Duzen dikey_duzen(const DuzenGirdisi& g) {
    const CizimSabitleri& k = g.sabit;
    Duzen d;
    // Half a line of axis text is added because a number centred on the topmost tick rises that
    // far above the plot.
    double ust = k.baslik_ust + g.baslik_yuksekligi + ARALIK + g.eksen_yuksekligi / 2;
    d.ust = static_cast<int>(std::ceil(std::max(ust, g.ust_en_az)));
    double asagi = 0;
    for (double w : g.etiket_genislikleri)
        asagi = std::max(asagi, etiket_uzantisi(w, g.etiket_yuksekligi, g.aci).alt);
    // With no labels, one label line is still reserved.
    if (g.etiket_genislikleri.empty()) asagi = g.etiket_yuksekligi;
    double alt = k.etiket_ust + asagi + KENAR;
    if (g.x_etiketi) alt += ARALIK + g.eksen_yuksekligi;
    d.alt = static_cast<int>(std::ceil(std::max(alt, g.alt_en_az)));
    return d;
}

double kategori_x(const DuzenGirdisi& g, const Duzen& d, std::size_t k) {
    const double n = static_cast<double>(g.etiket_genislikleri.size());
    // The axis runs from xmin to xmax in category units. With the default constants and three
    // categories that is 0.4 to 3.6, so category 1 lies at 0.6 / 3.2 = 0.1875 of the plot's width.
    // duzen_hesapla uses the same fractions, and the two must change together.
    const double xmin = 1 - g.sabit.cubuk / 2 - g.sabit.ic_bosluk;
    const double xmax = n + g.sabit.cubuk / 2 + g.sabit.ic_bosluk;
    const double f = (static_cast<double>(k) - xmin) / (xmax - xmin);
    return d.sol + f * (g.genislik - d.sol - d.sag);
}

Duzen duzen_hesapla(const DuzenGirdisi& g) {
    const CizimSabitleri& k = g.sabit;
    Duzen d = dikey_duzen(g);
    // Left of the axis: the tick marks, their numbers and the turned y label.
    const double eksen_solu =
        KENAR + g.eksen_yuksekligi + k.dikey_araligi + g.sayi_genisligi + k.sayi_araligi + k.cizgi;
    const double sol_taban = std::max(eksen_solu, g.sol_en_az);
    const double sag_taban = std::max(KENAR, g.sag_en_az);
    const double W = g.genislik;
    const std::size_t n = g.etiket_genislikleri.size();
    const double xmin = 1 - k.cubuk / 2 - k.ic_bosluk;
    const double xmax = static_cast<double>(n) + k.cubuk / 2 + k.ic_bosluk;

    // Each label sits at a fixed fraction of the plot's width; widen the
    // margins until every one of them keeps its room from both edges.
    double sol = sol_taban, sag = sag_taban;
    // Each margin's need depends on the other margin, as both set the plot's width, so the pair is
    // recomputed from the previous round's values until it moves by less than 0.01 pixels, or for
    // 50 rounds at most. The formulas are "label edge at least KENAR from the canvas edge" solved
    // for one margin; f lies strictly between 0 and 1, so neither division is by zero.
    for (int tur = 0; tur < 50; ++tur) {
        double yeni_sol = sol_taban, yeni_sag = sag_taban;
        for (std::size_t i = 0; i < n; ++i) {
            Uzanti u = etiket_uzantisi(g.etiket_genislikleri[i], g.etiket_yuksekligi, g.aci);
            double f = (static_cast<double>(i + 1) - xmin) / (xmax - xmin);
            yeni_sol = std::max(yeni_sol, (KENAR + u.sol - f * (W - sag)) / (1 - f));
            yeni_sag = std::max(yeni_sag, W - sol - (W - KENAR - u.sag - sol) / f);
        }
        bool sabit = std::abs(yeni_sol - sol) < 0.01 && std::abs(yeni_sag - sag) < 0.01;
        sol = yeni_sol;
        sag = yeni_sag;
        if (sabit) break;
    }
    d.sol = static_cast<int>(std::ceil(sol));
    d.sag = static_cast<int>(std::ceil(sag));
    return d;
}

}  // namespace reports
