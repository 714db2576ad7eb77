// SPDX-License-Identifier: GPL-3.0-or-later
// Typesetting of A4 pages in plain C++: texts measured in the embedded fonts,
// wrapped at words, tables whose header row repeats on every page, bar
// charts and the footer. The pages are drawing lists that pdf.h writes out.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "belge/yazi_tipi.h"

namespace belge {

// Sizes in PDF points (1/72 inch); y grows upwards from the page's bottom.
inline constexpr double A4_EN = 595.276, A4_BOY = 841.89;
inline constexpr double KENAR = 42;           // margin on every side
inline constexpr double ALT_BILGI_PAYI = 22;  // above the bottom margin, for the footer

struct Renk {
    double r = 0, g = 0, b = 0;
};
inline constexpr Renk SIYAH{0, 0, 0};

// The fonts a document is set in; which of them draws a character.
class YaziTipleri {
  public:
    YaziTipleri(TtfYaziTipi govde, TtfYaziTipi kalin, std::optional<TtfYaziTipi> yedek);
    // The program's fonts, found by yazi_tipi_yolu; throws YaziTipiHatasi
    // naming a missing body or bold font (the fallback may be missing).
    static YaziTipleri yukle();

    enum Kimlik { GOVDE, KALIN, YEDEK };
    // A run of characters drawn in one font.
    struct Parca {
        Kimlik yazi_tipi;
        std::string metin;
    };
    // The text as runs. A character neither the text's font nor the
    // fallback has is drawn as YERINE_KONAN; an invisible formatting
    // character that none has is left out.
    std::vector<Parca> parcalar(std::string_view metin, bool kalin) const;
    // Width in points at the given size, as the runs are drawn.
    double genislik(std::string_view metin, bool kalin, double boy) const;
    const TtfYaziTipi& yazi_tipi(Kimlik k) const;
    bool yedek_var() const { return yedek_.has_value(); }

    static constexpr char32_t YERINE_KONAN = U'\u25A1';  // white square

  private:
    TtfYaziTipi govde_, kalin_;
    std::optional<TtfYaziTipi> yedek_;
};

// A text line drawn from (x, y) on its baseline, turned by aci degrees
// counter-clockwise about that point.
struct Yazi {
    double x = 0, y = 0, boy = 10;
    bool kalin = false;
    std::string metin;
    double aci = 0;
    Renk renk = SIYAH;
};
struct Cizgi {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, kalinlik = 0.5;
    Renk renk = SIYAH;
};
struct Dortgen {
    double x = 0, y = 0, en = 0, boy = 0;
    Renk dolgu;
    std::optional<Renk> kenar;
};
// One page, drawn in this order: rectangles, lines, texts.
struct Sayfa {
    std::vector<Dortgen> dortgenler;
    std::vector<Cizgi> cizgiler;
    std::vector<Yazi> yazilar;
};

// The lines of a text wrapped to en points: at line breaks (CR LF, LF, CR,
// VT, FF, NEL, U+2028, U+2029) and between words; inside a word only when the
// word alone is wider than en. Tabs count as spaces; an empty paragraph is an
// empty line.
std::vector<std::string> sar(const YaziTipleri& yt, std::string_view metin, bool kalin, double boy,
                             double en);

// The text cut to en points with "…" at its end when it is wider.
std::string kisalt(const YaziTipleri& yt, std::string_view metin, bool kalin, double boy,
                   double en);

enum class Hiza { sol, orta, sag };

struct Sutun {
    std::string baslik;
    double en = 0;  // points
    Hiza hiza = Hiza::sol;
};

struct Tablo {
    std::vector<Sutun> sutunlar;
    std::vector<std::vector<std::string>> satirlar;  // a missing cell is empty
    double boy = 9;                                  // font size of the cells
    bool son_satir_kalin = false;                    // a total row
};

struct Cubuklar {
    std::string baslik, y_etiketi, x_etiketi;
    std::vector<std::string> kategoriler;
    std::vector<std::size_t> sayilar;
    Renk renk;
    double aci = 0;  // of the category labels
};

// Sets pages from the top down. Every page keeps its bottom free for the
// footer, which bitir() writes once the number of pages is known.
class Dizgi {
  public:
    explicit Dizgi(const YaziTipleri& yt);

    // A wrapped paragraph over the text width.
    void paragraf(std::string_view metin, double boy, bool kalin = false, Hiza hiza = Hiza::sol);
    void bosluk(double pt);
    // A table over the text width; a row taller than what is left of the
    // page goes on to the next one, under the header row again.
    void tablo(const Tablo& t);
    // "Müdür Yardımcısı", "Tarih", "İmza", each over a line to sign on;
    // kept together on one page.
    void imza_satiri(const std::vector<std::string>& etiketler);
    // A bar chart of the given height over the text width, kept on one page.
    void cubuk_grafik(const Cubuklar& g, double yukseklik);

    // Starts a new page unless yukseklik fits on this one.
    void yer_ayir(double yukseklik);
    double kalan() const;
    static double satir_araligi(double boy) { return boy * 1.25; }

    // The pages with their footers: alt_bilgi on the left, the time of
    // printing in the middle, "Sayfa {i}/{n}" on the right.
    std::vector<Sayfa> bitir(std::string_view alt_bilgi, std::string_view zaman);

    const YaziTipleri& yazi_tipleri() const { return yt_; }

  private:
    Sayfa& sayfa() { return sayfalar_.back(); }
    void yeni_sayfa();
    void yazi(double x, double y, std::string_view metin, double boy, bool kalin,
              Hiza hiza = Hiza::sol, double en = 0, double aci = 0, Renk renk = SIYAH);
    double tablo_basligi(const Tablo& t, const std::vector<std::vector<std::string>>& basliklar);

    const YaziTipleri& yt_;
    std::vector<Sayfa> sayfalar_;
    double y_ = 0;  // top of what comes next
};

}  // namespace belge
