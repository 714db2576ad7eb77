// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/reports/grafik_duzen.h"

#include <gtest/gtest.h>

#include "text/text.h"

namespace reports {
namespace {

TEST(TamsayiOlcek, WholeStepsWithRoomAboveTheHighestBar) {
    struct Durum {
        std::size_t en_buyuk;
        int cizgi;
        long ymax, adim;
    };
    const Durum durumlar[] = {
        {0, 10, 1, 1},
        {1, 10, 2, 1},
        {3, 10, 4, 1},
        {8, 10, 9, 1},
        {9, 10, 10, 2},
        {10, 10, 12, 2},
        {17, 10, 18, 2},
        {40, 10, 45, 5},
        {41, 10, 45, 5},
        {50, 10, 60, 10},
        {99999, 12, 100000, 10000},
        {5, 2, 10, 10},
        {3, 0, 5, 5},
        {0, 0, 1, 1},
    };
    for (const auto& d : durumlar) {
        Olcek o = tamsayi_olcek(d.en_buyuk, d.cizgi);
        EXPECT_EQ(o.ymax, d.ymax) << d.en_buyuk << " / " << d.cizgi;
        EXPECT_EQ(o.adim, d.adim) << d.en_buyuk << " / " << d.cizgi;
        // Strictly greater, so a bar that is itself a multiple of the step gets one more step
        // above it: 10 with step 2 gives 12, not 10.
        EXPECT_GT(o.ymax, static_cast<long>(d.en_buyuk));
        EXPECT_EQ(o.ymax % o.adim, 0);
    }
}

TEST(EtiketMetni, ControlCharactersBecomeSpaces) {
    EXPECT_EQ(etiket_metni("GEÇ GELME"), "GEÇ GELME");
    // Each control character turns into one space of its own and runs are not merged, so "\r\t"
    // leaves two spaces. The line separator U+2028 counts as one too.
    EXPECT_EQ(etiket_metni("iki\nsatır\r\tve\u2028son"), "iki satır  ve son");
    EXPECT_EQ(etiket_metni("😀 yüz"), "😀 yüz");
    EXPECT_EQ(etiket_metni(""), "");
}

// Every character 7 pixels wide.
double yedi(std::string_view s) {
    std::size_t n = 0;
    // The loop has no increment because next_code_point moves i on by itself. Counting code points
    // rather than bytes gives "Ç" or an emoji the same 7 pixels as "x".
    for (std::size_t i = 0; i < s.size();) {
        text::next_code_point(s, i);
        ++n;
    }
    return 7.0 * static_cast<double>(n);
}

TEST(Kisalt, KeepsWhatFitsAndEndsTheRestWithAnEllipsis) {
    // Nine characters take 63 pixels, so a limit equal to the width still fits. One pixel less
    // leaves room for eight, and the ellipsis is one of them, so seven letters stay.
    EXPECT_EQ(kisalt("GEÇ GELME", 63, yedi), "GEÇ GELME");
    EXPECT_EQ(kisalt("GEÇ GELME", 62, yedi), "GEÇ GEL\u2026");
    EXPECT_EQ(kisalt("ĞÜŞİÖÇğüşıöç", 35, yedi), "ĞÜŞİ\u2026");
    EXPECT_EQ(kisalt("😀😀😀😀", 21, yedi), "😀😀\u2026");
    // No space is left before the ellipsis.
    EXPECT_EQ(kisalt("ab   cdefgh", 42, yedi), "ab\u2026");
    // The ellipsis alone needs 7 pixels, so at 6 nothing can be shown and the result is empty
    // rather than too wide.
    EXPECT_EQ(kisalt("abc", 6, yedi), "");
    EXPECT_EQ(kisalt("", 0, yedi), "");
    std::string uzun(131072, 'x');
    std::string k = kisalt(uzun, 300, yedi);
    // 300 / 7 leaves room for 42 characters, 294 pixels. The two bounds together allow just that
    // length: 43 would be 301 and 41 only 287, so cutting too much fails as well.
    EXPECT_LE(yedi(k), 300);
    EXPECT_GE(yedi(k), 293);
}

// Checks that every text of a chart laid out by duzen_hesapla lies inside the
// canvas, with the geometry the drawing library uses.
void hepsi_icinde(const DuzenGirdisi& g) {
    Duzen d = duzen_hesapla(g);
    const CizimSabitleri& k = g.sabit;
    const double W = g.genislik, H = g.yukseklik;
    SCOPED_TRACE(testing::Message()
                 << "margins " << d.sol << " " << d.sag << " " << d.ust << " " << d.alt);
    const double eps = 1e-6;
    // With no drawing area left the positions below would mean nothing, so the helper stops here.
    // ASSERT leaves only this function, and the caller goes on with its next row.
    ASSERT_GT(W - d.sol - d.sag, 0);
    ASSERT_GT(H - d.ust - d.alt, 0);
    // Category labels, hung below the axis.
    const double y0 = H - d.alt + k.etiket_ust;
    // Starts at the label line so that the deepest label wins, whichever place it has in the list.
    double alt = y0;
    for (std::size_t i = 0; i < g.etiket_genislikleri.size(); ++i) {
        Uzanti u = etiket_uzantisi(g.etiket_genislikleri[i], g.etiket_yuksekligi, g.aci);
        // Categories are numbered from 1 on the axis, the widths from 0, hence i + 1.
        double x = kategori_x(g, d, i + 1);
        EXPECT_GE(x - u.sol, KENAR - eps) << i;
        EXPECT_LE(x + u.sag, W - KENAR + eps) << i;
        alt = std::max(alt, y0 + u.alt);
    }
    // The axis title hangs under the deepest label, so its room is added after the loop has found
    // that depth.
    if (g.x_etiketi) alt += ARALIK + g.eksen_yuksekligi;
    EXPECT_LE(alt, H - KENAR + eps);
    // Left of the axis: ticks, numbers, the turned y label.
    EXPECT_GE(
        d.sol - k.cizgi - k.sayi_araligi - g.sayi_genisligi - k.dikey_araligi - g.eksen_yuksekligi,
        KENAR - eps);
    // The top number stays under the title.
    EXPECT_GE(d.ust - g.eksen_yuksekligi / 2, k.baslik_ust + g.baslik_yuksekligi);
    EXPECT_GE(d.sol, g.sol_en_az);
    EXPECT_GE(d.sag, g.sag_en_az);
    EXPECT_GE(d.ust, g.ust_en_az);
    EXPECT_GE(d.alt, g.alt_en_az);
}

DuzenGirdisi girdi(std::vector<double> etiketler, double aci, double W = 600, double H = 400) {
    DuzenGirdisi g;
    g.genislik = W;
    g.yukseklik = H;
    g.etiket_genislikleri = std::move(etiketler);
    g.etiket_yuksekligi = 17;
    g.eksen_yuksekligi = 17;
    g.baslik_yuksekligi = 19;
    g.sayi_genisligi = 20;
    g.aci = aci;
    // The x title goes with turned labels only, so the flat cases also cover a chart without one.
    // The sabit member is not set here and keeps whatever DuzenGirdisi starts with.
    g.x_etiketi = aci != 0;
    g.sol_en_az = 96;
    g.sag_en_az = 48;
    g.ust_en_az = 34;
    g.alt_en_az = 36;
    return g;
}

TEST(DuzenHesapla, EveryTextInsideTheCanvas) {
    const double sinir = etiket_siniri(600, 400, 30, 17, 3);
    const std::vector<DuzenGirdisi> durumlar{
        girdi({80, 100, 60}, 30),
        girdi({sinir, 100, 60}, 30),  // the longest label first
        girdi({60, 100, sinir}, 30),  // and last
        girdi({sinir}, 30),
        girdi({0, 0}, 30),
        girdi(std::vector<double>(200, 90), 30),
        girdi({60, 60, 60}, 0, 500, 300),
        girdi({150, 60, 150}, 0, 500, 300),
        girdi(std::vector<double>(3, etiket_siniri(300, 200, 30, 17, 3)), 30, 300, 200),
        girdi({sinir, 50}, 30, 1800, 1000),
    };
    for (std::size_t i = 0; i < durumlar.size(); ++i) {
        SCOPED_TRACE(i);
        hepsi_icinde(durumlar[i]);
    }
}

TEST(DuzenHesapla, TurnedLabelsTakeRoomBelowAndFlatOnesDoNot) {
    Duzen duz = duzen_hesapla(girdi({60, 60, 60}, 0));
    Duzen egik = duzen_hesapla(girdi({280, 60, 60}, 30));
    EXPECT_EQ(duz.alt, 36);  // the library's own least margin
    // 280 px turned by 30 degrees hang 140 px, plus their height and the x label.
    EXPECT_GE(egik.alt, 2 + 140 + 17 * 0.866 + ARALIK + 17 + KENAR - 1);
    // The turned first label is long enough to reach past the usual left margin, so that margin
    // has to grow as well as the lower one.
    EXPECT_GT(egik.sol, duz.sol);
}

TEST(EtiketSiniri, ShrinksWithTheCanvas) {
    EXPECT_GT(etiket_siniri(600, 400, 30, 17, 5), etiket_siniri(300, 200, 30, 17, 5));
    // A canvas too small for any label gives a limit of exactly 0, never a negative width.
    EXPECT_EQ(etiket_siniri(10, 10, 30, 17, 5), 0);
    // Flat labels share the width: three of 150 take 450 of the 500 pixels.
    EXPECT_DOUBLE_EQ(etiket_siniri(500, 300, 0, 17, 3), 150);
}

}  // namespace
}  // namespace reports
