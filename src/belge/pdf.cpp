// SPDX-License-Identifier: GPL-3.0-or-later
#include "belge/pdf.h"

#include <hpdf.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>

namespace belge {
namespace {

constexpr double PI = 3.14159265358979323846;

// The library reports through a callback and goes on; the first failure is
// kept and thrown once the document is done.
struct Hata {
    HPDF_STATUS kod = HPDF_OK, ayrinti = 0;
};
// The library hands back the address of pdf_yaz's Hata as veri. The callback only records, because
// an exception must not unwind through the library's C frames.
void hata_geldi(HPDF_STATUS kod, HPDF_STATUS ayrinti, void* veri) {
    auto* h = static_cast<Hata*>(veri);
    if (h->kod == HPDF_OK) {
        h->kod = kod;
        h->ayrinti = ayrinti;
    }
}

// Lets unique_ptr free the document on every way out of pdf_yaz, the exceptions thrown by denetle
// included.
struct Serbest {
    void operator()(HPDF_Doc d) const { HPDF_Free(d); }
};

}  // namespace

std::string pdf_yaz(const std::vector<Sayfa>& sayfalar, const YaziTipleri& yt) {
    // Declared before the document and so destroyed after it: the library keeps this address for
    // as long as the document lives.
    Hata hata;
    std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, Serbest> belge(HPDF_New(hata_geldi, &hata));
    if (!belge) throw PdfHatasi("PDF belgesi oluşturulamadı (bellek yetersiz)");
    HPDF_Doc pdf = belge.get();
    // Turns a recorded failure into an exception. Calls between two checks still run after an
    // error, so a check must come before any result that would be unusable. Code 0x1015 with
    // detail 2 reads "0x1015/2".
    auto denetle = [&] {
        if (hata.kod != HPDF_OK) {
            char kod[64];
            std::snprintf(kod, sizeof kod, "0x%04X/%u", static_cast<unsigned>(hata.kod),
                          static_cast<unsigned>(hata.ayrinti));
            throw PdfHatasi(std::string("PDF belgesi oluşturulamadı (PDF kitaplığı hatası ") + kod +
                            ")");
        }
    };
    HPDF_SetCompressionMode(pdf, HPDF_COMP_ALL);
    // Makes the "UTF-8" encoding known to the document; HPDF_GetFont below asks for it by that
    // name and would fail without this call.
    HPDF_UseUTFEncodings(pdf);
    HPDF_SetInfoAttr(pdf, HPDF_INFO_CREATOR, "KUVRA RUDODEDI");
    HPDF_SetInfoAttr(pdf, HPDF_INFO_PRODUCER, "KUVRA RUDODEDI");

    // Only the fonts the pages use are embedded: each costs the time to
    // compress its glyphs.
    std::array<bool, 3> kullanilan{};
    // Splits the texts with the same parcalar call as the drawing loop, so each font that loop
    // selects has been loaded by then.
    for (const Sayfa& s : sayfalar)
        for (const Yazi& y : s.yazilar)
            for (const auto& parca : yt.parcalar(y.metin, y.kalin))
                kullanilan[parca.yazi_tipi] = true;
    std::array<HPDF_Font, 3> yazi_tipleri{};
    for (auto k : {YaziTipleri::GOVDE, YaziTipleri::KALIN, YaziTipleri::YEDEK}) {
        if (!kullanilan[k]) continue;
        const std::string yol = yt.yazi_tipi(k).yol().string();
        // A failed load gives no usable name, hence the check before ad goes to HPDF_GetFont.
        const char* ad = HPDF_LoadTTFontFromFile(pdf, yol.c_str(), HPDF_TRUE);
        denetle();
        yazi_tipleri[k] = HPDF_GetFont(pdf, ad, "UTF-8");
        denetle();
    }

    for (const Sayfa& s : sayfalar) {
        HPDF_Page p = HPDF_AddPage(pdf);
        denetle();
        HPDF_Page_SetSize(p, HPDF_PAGE_SIZE_A4, HPDF_PAGE_PORTRAIT);
        for (const Dortgen& d : s.dortgenler) {
            // Colours and widths are set outside a path.
            HPDF_Page_SetRGBFill(p, d.dolgu.r, d.dolgu.g, d.dolgu.b);
            if (d.kenar) {
                HPDF_Page_SetRGBStroke(p, d.kenar->r, d.kenar->g, d.kenar->b);
                HPDF_Page_SetLineWidth(p, 0.5);
            }
            HPDF_Page_Rectangle(p, d.x, d.y, d.en, d.boy);
            if (d.kenar) {
                HPDF_Page_FillStroke(p);
            } else {
                HPDF_Page_Fill(p);
            }
        }
        for (const Cizgi& c : s.cizgiler) {
            HPDF_Page_SetRGBStroke(p, c.renk.r, c.renk.g, c.renk.b);
            HPDF_Page_SetLineWidth(p, c.kalinlik);
            HPDF_Page_MoveTo(p, c.x1, c.y1);
            HPDF_Page_LineTo(p, c.x2, c.y2);
            HPDF_Page_Stroke(p);
        }
        for (const Yazi& y : s.yazilar) {
            const std::vector<YaziTipleri::Parca> parcalar = yt.parcalar(y.metin, y.kalin);
            if (parcalar.empty()) continue;
            const double a = y.aci * PI / 180, cs = std::cos(a), sn = std::sin(a);
            HPDF_Page_BeginText(p);
            HPDF_Page_SetRGBFill(p, y.renk.r, y.renk.g, y.renk.b);
            // Rotation by aci about (x, y). For 90 degrees cs is 0 and sn is 1, so the baseline
            // runs straight up the page from that point.
            HPDF_Page_SetTextMatrix(p, cs, sn, -sn, cs, y.x, y.y);
            // Showing a run moves the text position on by its width, so the next run, even in
            // another font, follows without coordinates of its own.
            for (const auto& parca : parcalar) {
                HPDF_Page_SetFontAndSize(p, yazi_tipleri[parca.yazi_tipi], y.boy);
                HPDF_Page_ShowText(p, parca.metin.c_str());
            }
            HPDF_Page_EndText(p);
        }
        denetle();
    }

    HPDF_SaveToStream(pdf);
    denetle();
    std::string bayt(HPDF_GetStreamSize(pdf), '\0');
    HPDF_UINT32 okunan = 0, yer = 0;
    // okunan goes in as the room left and comes back as the number of bytes read. A read that
    // brings nothing ends the loop, so it cannot spin.
    while (yer < bayt.size()) {
        okunan = static_cast<HPDF_UINT32>(bayt.size() - yer);
        HPDF_STATUS st =
            HPDF_ReadFromStream(pdf, reinterpret_cast<HPDF_BYTE*>(bayt.data() + yer), &okunan);
        yer += okunan;
        if (st == HPDF_STREAM_EOF || okunan == 0) break;
    }
    // Reaching the end of the stream can be recorded as an error too; it is cleared so that a
    // complete document does not throw. Failures from saving were already thrown by the check
    // before the read.
    if (hata.kod == HPDF_STREAM_EOF) hata.kod = HPDF_OK;
    denetle();
    bayt.resize(yer);
    return bayt;
}

}  // namespace belge
