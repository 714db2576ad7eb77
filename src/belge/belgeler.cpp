// SPDX-License-Identifier: GPL-3.0-or-later
#include "belge/belgeler.h"

#include <cmath>
#include <ctime>

#include "belge/pdf.h"

namespace belge {
namespace {

using store::kolon::Kolon;
namespace k = store::kolon;

// Turns the data of a student's history or of the incident summary into pages, and the pages into
// the bytes of a PDF. The page functions feed a Dizgi from top to bottom, so the order of the
// calls is the order on paper, and its closing call adds the footer with the print time. The PDF
// functions hand the same fonts to the layout and to the writer, so that the text is written in
// the fonts it was measured with. A record too short to hold a column yields an empty cell.
std::string alan(const store::Kayit& r, Kolon c) { return c < r.size() ? r[c] : std::string(); }

// Only the exact text "1" gives the mark; an empty, missing or other value leaves the cell blank.
std::string uyari(const store::Kayit& r, Kolon c) {
    return alan(r, c) == "1" ? std::string(ISARET) : std::string();
}

std::string tarihli(std::string_view zaman) { return "Yazdırılma: " + std::string(zaman); }

}  // namespace

std::string yazdirma_zamani() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char s[32];
    std::strftime(s, sizeof s, "%d-%m-%Y %H:%M", &tm);
    return s;
}

std::vector<Sayfa> gecmis_sayfalari(const GecmisBelgesi& b, const YaziTipleri& yt) {
    Dizgi d(yt);
    d.paragraf(GECMIS_BASLIGI, 16, true);
    d.bosluk(6);
    d.paragraf("Öğrenci No: " + b.ogr_no, 11);
    d.paragraf(b.adi_soyadi + " - " + b.sinif, 11, true);
    d.paragraf(std::to_string(b.kayitlar.size()) + " kayıt", 10);
    d.bosluk(8);

    Tablo t;
    // The description column takes what the fixed ones leave: 60 + 82 + 92 + 3 * 34 = 336 points
    // are spoken for.
    const double uyari_eni = 34, tarih_eni = 60, tip_eni = 82, islem_eni = 92;
    // Whole points, so that the column lines fall alike on a page.
    const double aciklama_eni =
        std::floor(A4_EN - 2 * KENAR - tarih_eni - tip_eni - islem_eni - 3 * uyari_eni);
    t.sutunlar = {{std::string(store::BASLIK[k::TARIH]), tarih_eni, Hiza::sol},
                  {std::string(store::BASLIK[k::OLAY_TIPI]), tip_eni, Hiza::sol},
                  {"Açıklama/Detay", aciklama_eni, Hiza::sol},
                  {"Uygulanan İşlem", islem_eni, Hiza::sol},
                  {std::string(store::BASLIK[k::UYARI1]), uyari_eni, Hiza::orta},
                  {std::string(store::BASLIK[k::UYARI2]), uyari_eni, Hiza::orta},
                  {std::string(store::BASLIK[k::UYARI3]), uyari_eni, Hiza::orta}};
    // The cells follow the order of the columns above, since the table pairs them by position.
    for (const store::Kayit& r : b.kayitlar)
        t.satirlar.push_back({alan(r, k::TARIH), alan(r, k::OLAY_TIPI), alan(r, k::ACIKLAMA),
                              alan(r, k::ISLEM), uyari(r, k::UYARI1), uyari(r, k::UYARI2),
                              uyari(r, k::UYARI3)});
    // With no records a sentence takes the table's place, instead of a header with nothing under
    // it.
    if (t.satirlar.empty())
        d.paragraf("Bu öğrenciye ait kayıt bulunmamaktadır.", 10);
    else
        d.tablo(t);

    d.bosluk(36);
    d.imza_satiri({"Müdür Yardımcısı", "Tarih", "İmza"});
    return d.bitir(std::string(GECMIS_BASLIGI) + " - " + b.ogr_no, tarihli(b.zaman));
}

std::vector<Sayfa> ozet_sayfalari(const OzetBelgesi& b, const YaziTipleri& yt) {
    Dizgi d(yt);
    d.paragraf(OZET_BASLIGI, 16, true);
    d.bosluk(10);

    std::size_t toplam = 0;
    for (const auto& [tip, n] : b.satirlar) toplam += n;
    if (b.satirlar.empty()) {
        d.paragraf("Henüz kayıtlı bir olay bulunmamaktadır.", 10);
    } else {
        Tablo t;
        t.boy = 10;
        t.sutunlar = {{std::string(store::BASLIK[k::OLAY_TIPI]), A4_EN - 2 * KENAR - 90, Hiza::sol},
                      {"Adet", 90, Hiza::sag}};
        for (const auto& [tip, n] : b.satirlar) t.satirlar.push_back({tip, std::to_string(n)});
        t.satirlar.push_back({"Toplam", std::to_string(toplam)});
        // Applies to whichever row is last, so the total has to be added after all the others.
        t.son_satir_kalin = true;
        d.tablo(t);
    }

    // Each chart is kept whole on a page: under the table where it fits,
    // both a little smaller where that keeps them on the table's page.
    double olay_boyu = 300, uyari_boyu = 220;
    const double ara = 14;
    const bool olay_var = !b.olay_tipleri.empty();
    d.bosluk(ara);
    // The gap counts only when the first chart is there: 300 + 14 + 220 = 534 points with it, 220
    // without.
    const double gereken = (olay_var ? olay_boyu + ara : 0) + uyari_boyu;
    // With 450 points left, 534 * 0.75 = 400.5 still fits, so both charts shrink by (450 - 14) /
    // 520, about 0.84, to roughly 252 and 184 points. The gap is left out of the ratio because it
    // keeps its size. With less than 400.5 points the charts stay full size and move to a new page
    // as needed.
    if (gereken > d.kalan() && gereken * 0.75 <= d.kalan()) {
        const double oran = (d.kalan() - (olay_var ? ara : 0)) / (gereken - (olay_var ? ara : 0));
        olay_boyu *= oran;
        uyari_boyu *= oran;
    }
    if (olay_var) {
        Cubuklar g;
        g.baslik = "Olay Tipi Dağılımı";
        g.y_etiketi = "Adet";
        g.x_etiketi = "Olay Tipi";
        g.renk = {0x87 / 255.0, 0xCE / 255.0, 0xEB / 255.0};  // skyblue
        g.aci = 30;
        for (const auto& [tip, n] : b.olay_tipleri) {
            g.kategoriler.push_back(tip);
            g.sayilar.push_back(n);
        }
        d.cubuk_grafik(g, olay_boyu);
        d.bosluk(ara);
    }
    Cubuklar u;
    u.baslik = "Uyarı Sayısı Dağılımı";
    u.y_etiketi = "Adet";
    u.renk = {1.0, 0xA5 / 255.0, 0.0};  // orange
    // Relies on the three warning columns standing next to each other in the register, in the
    // order of the counts.
    for (std::size_t i = 0; i < 3; ++i) {
        u.kategoriler.push_back(std::string(store::BASLIK[k::UYARI1 + i]));
        u.sayilar.push_back(b.uyarilar[i]);
    }
    d.cubuk_grafik(u, uyari_boyu);
    return d.bitir("KUVRA RUDODEDI - " + std::string(OZET_BASLIGI), tarihli(b.zaman));
}

std::string gecmis_pdf(const GecmisBelgesi& b, const YaziTipleri& yt) {
    return pdf_yaz(gecmis_sayfalari(b, yt), yt);
}

std::string ozet_pdf(const OzetBelgesi& b, const YaziTipleri& yt) {
    return pdf_yaz(ozet_sayfalari(b, yt), yt);
}

}  // namespace belge
