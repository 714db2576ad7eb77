// SPDX-License-Identifier: GPL-3.0-or-later
#include "belge/dizgi.h"

#include <algorithm>
#include <cmath>

#include "text/text.h"

namespace belge {
namespace {

// Sets paragraphs, tables, signature lines and bar charts on A4 pages, as lists of texts, lines
// and rectangles placed by coordinates. Heights are measured from the foot of the page, so the
// cursor y_ starts under the top margin and falls as each element reserves its room, draws and
// moves it down. Widths come from the same split into font runs that replaces glyphs a font lacks,
// and wrapping, shortening and alignment all build on them. The footers come last, when the number
// of pages is known, and closing gives the pages away.
constexpr double HUCRE_YATAY = 3.5, HUCRE_DIKEY = 3;  // padding inside a cell
constexpr double PI = 3.14159265358979323846;
const Renk CIZGI_RENGI{0.45, 0.45, 0.45};
const Renk BASLIK_DOLGUSU{0.86, 0.88, 0.91};
const Renk TOPLAM_DOLGUSU{0.94, 0.94, 0.94};

// Line breaks as the register's texts may hold them.
bool satir_sonu(char32_t c) {
    return c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f' || c == U'\u0085' ||
           c == U'\u2028' || c == U'\u2029';
}

// A text that is not UTF-8 is drawn with each invalid byte as the
// replacement glyph.
std::u32string kod_noktalari(std::string_view s) {
    std::u32string out;
    std::size_t i = 0;
    while (i < s.size()) {
        // The offset counts from i, not from the start of the text. For "a", a stray byte and "b",
        // the first pass takes "a" and adds the replacement, i becomes 2, and the second pass
        // takes "b" and ends.
        std::optional<std::size_t> bozuk = text::first_invalid_utf8(s.substr(i));
        std::string_view gecerli = s.substr(i, bozuk ? *bozuk : std::string_view::npos);
        for (std::size_t j = 0; j < gecerli.size();) out += text::next_code_point(gecerli, j);
        if (!bozuk) break;
        out += YaziTipleri::YERINE_KONAN;
        i += *bozuk + 1;
    }
    return out;
}

std::string utf8(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) text::append_utf8(out, c);
    return out;
}

std::string sayi_metni(std::size_t n) { return std::to_string(n); }

}  // namespace

// ------------------------------------------------------------------ fonts

YaziTipleri::YaziTipleri(TtfYaziTipi govde, TtfYaziTipi kalin, std::optional<TtfYaziTipi> yedek)
    : govde_(std::move(govde)), kalin_(std::move(kalin)), yedek_(std::move(yedek)) {}

// The body and bold fonts are required, and a missing or unreadable one throws. The fallback font
// is optional: if it is absent or cannot be read, the program goes on without it.
YaziTipleri YaziTipleri::yukle() {
    auto bul = [](std::string_view ad) {
        std::optional<std::filesystem::path> yol = yazi_tipi_yolu(ad);
        if (!yol) throw YaziTipiHatasi("Yazı tipi dosyası bulunamadı: " + std::string(ad));
        return TtfYaziTipi(*yol);
    };
    std::optional<TtfYaziTipi> yedek;
    if (std::optional<std::filesystem::path> yol = yazi_tipi_yolu(YEDEK_DOSYASI)) {
        try {
            yedek.emplace(*yol);
        } catch (const YaziTipiHatasi&) {
        }
    }
    return YaziTipleri(bul(GOVDE_DOSYASI), bul(KALIN_DOSYASI), std::move(yedek));
}

// Asking for YEDEK requires that the fallback font was loaded; parcalar names it only in that
// case.
const TtfYaziTipi& YaziTipleri::yazi_tipi(Kimlik k) const {
    return k == GOVDE ? govde_ : k == KALIN ? kalin_ : *yedek_;
}

// Splits a text into runs of one font. Each character is tried in the main font first, then in the
// fallback, and ends as the replacement glyph when neither has it. Neighbours in the same font
// share a run, so "abc" gives one run, or three if only the fallback has "b".
std::vector<YaziTipleri::Parca> YaziTipleri::parcalar(std::string_view metin, bool kalin) const {
    const Kimlik ana = kalin ? KALIN : GOVDE;
    const TtfYaziTipi& ana_yt = kalin ? kalin_ : govde_;
    std::vector<Parca> out;
    auto ekle = [&](Kimlik k, char32_t c) {
        if (out.empty() || out.back().yazi_tipi != k) out.push_back({k, {}});
        text::append_utf8(out.back().metin, c);
    };
    for (char32_t c : kod_noktalari(metin)) {
        if (c == U'\t') c = U' ';
        // Marks unprintable characters that may vanish without a trace. Control characters are
        // excluded, so one without a glyph shows up as the replacement instead of disappearing.
        // The mark matters only when the main font has no glyph for the character.
        const bool bicim = c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) &&
                           c != YERINE_KONAN && !text::printable(c) && c != U'\u00A0';
        if (ana_yt.var_mi(c))
            ekle(ana, c);
        else if (bicim)
            continue;  // nothing to see: a formatting character
        else if (yedek_ && c < 0x10000 && yedek_->var_mi(c))  // the writer maps the BMP only
            ekle(YEDEK, c);
        else
            ekle(ana, YERINE_KONAN);
    }
    return out;
}

// Glyph widths are thousandths of the font size, summed as integers and scaled once: 500 + 250 at
// 10 points is 7.5 points.
double YaziTipleri::genislik(std::string_view metin, bool kalin, double boy) const {
    long toplam = 0;
    for (const Parca& p : parcalar(metin, kalin)) {
        const TtfYaziTipi& yt = yazi_tipi(p.yazi_tipi);
        for (std::size_t i = 0; i < p.metin.size();)
            toplam += yt.genislik(text::next_code_point(p.metin, i));
    }
    return static_cast<double>(toplam) * boy / 1000.0;
}

// ------------------------------------------------------------------ wrapping

std::vector<std::string> sar(const YaziTipleri& yt, std::string_view metin, bool kalin, double boy,
                             double en) {
    const std::u32string tum = kod_noktalari(metin);
    // Starts with one paragraph, so an empty text still gives one empty line and a table cell
    // keeps its height. A break at the end likewise gives a final empty line.
    std::vector<std::u32string> paragraflar(1);
    for (std::size_t i = 0; i < tum.size(); ++i) {
        char32_t c = tum[i];
        if (satir_sonu(c)) {
            // A carriage return followed by a line feed is one break, not two.
            if (c == U'\r' && i + 1 < tum.size() && tum[i + 1] == U'\n') ++i;
            paragraflar.emplace_back();
        } else {
            paragraflar.back() += c == U'\t' ? U' ' : c;
        }
    }
    auto olc = [&](std::u32string_view s) { return yt.genislik(utf8(s), kalin, boy); };
    const double bosluk = olc(U" ");
    std::vector<std::string> satirlar;
    for (const std::u32string& p : paragraflar) {
        std::u32string satir;
        double satir_eni = 0;
        bool bos = true;
        auto bitir = [&] {
            satirlar.push_back(utf8(satir));
            satir.clear();
            satir_eni = 0;
            bos = true;
        };
        std::size_t i = 0;
        while (i < p.size()) {
            // Spaces only separate words: leading and trailing ones are dropped, and several in a
            // row become one.
            if (p[i] == U' ') {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < p.size() && p[j] != U' ') ++j;
            std::u32string_view kelime(p.data() + i, j - i);
            i = j;
            double k_eni = olc(kelime);
            // Takes as many words as fit. In a column of 50 with words of 20 and a space of 3, two
            // words make 43; a third would make 66 and starts a new line.
            if (!bos && satir_eni + bosluk + k_eni <= en) {
                satir += U' ';
                satir += kelime;
                satir_eni += bosluk + k_eni;
                continue;
            }
            if (!bos) bitir();
            if (k_eni <= en) {
                satir = kelime;
                satir_eni = k_eni;
                bos = false;
                continue;
            }
            // A word wider than the column alone: broken where the column
            // ends, a character of no width kept with the one before it.
            std::u32string parca;
            double parca_eni = 0;
            // In a column of 10, characters of width 4 go two to a line, since a third would make
            // 12. A piece is never cut while empty, so a character wider than the column still
            // gets a line of its own and no blank line comes before it.
            for (char32_t c : kelime) {
                const double c_eni = olc(std::u32string_view(&c, 1));
                if (!parca.empty() && c_eni > 0 && parca_eni + c_eni > en) {
                    satirlar.push_back(utf8(parca));
                    parca.clear();
                    parca_eni = 0;
                }
                parca += c;
                parca_eni += c_eni;
            }
            // The rest of the broken word stays open as the current line, so the next word can
            // follow it if there is room.
            satir = parca;
            satir_eni = parca_eni;
            bos = false;
        }
        // Runs for blank paragraphs too, which keeps the empty lines of the text.
        bitir();
    }
    return satirlar;
}

// Drops whole characters from the end until the rest and the ellipsis fit. If even the ellipsis is
// too wide, it is returned alone, so the result can exceed a very small or negative width.
std::string kisalt(const YaziTipleri& yt, std::string_view metin, bool kalin, double boy,
                   double en) {
    if (yt.genislik(metin, kalin, boy) <= en) return std::string(metin);
    std::u32string s = kod_noktalari(metin);
    const double uc = yt.genislik("…", kalin, boy);
    while (!s.empty() && yt.genislik(utf8(s), kalin, boy) + uc > en) s.pop_back();
    return utf8(s) + "…";
}

// ------------------------------------------------------------------ pages

Dizgi::Dizgi(const YaziTipleri& yt) : yt_(yt) { yeni_sayfa(); }

void Dizgi::yeni_sayfa() {
    sayfalar_.emplace_back();
    y_ = A4_BOY - KENAR;
}

// The room above the strip kept free for the footer.
double Dizgi::kalan() const { return y_ - (KENAR + ALT_BILGI_PAYI); }

// On a page where nothing has been placed yet no new one is opened, so a block taller than a page
// does not leave a blank page behind it.
void Dizgi::yer_ayir(double yukseklik) {
    if (yukseklik > kalan() && y_ < A4_BOY - KENAR) yeni_sayfa();
}

// Stops at the footer strip; what is left of the gap is not carried over to the next page.
void Dizgi::bosluk(double pt) { y_ = std::max(y_ - pt, KENAR + ALT_BILGI_PAYI); }

// The y given is the baseline, and x is the left edge of a box of width en, which left-aligned
// text ignores. A text 40 wide in a box of 100 moves right by 30 when centred and by 60 when
// right-aligned.
void Dizgi::yazi(double x, double y, std::string_view metin, double boy, bool kalin, Hiza hiza,
                 double en, double aci, Renk renk) {
    if (metin.empty()) return;
    double w = hiza == Hiza::sol ? 0 : yt_.genislik(metin, kalin, boy);
    if (hiza == Hiza::orta) x += (en - w) / 2;
    if (hiza == Hiza::sag) x += en - w;
    sayfa().yazilar.push_back({x, y, boy, kalin, std::string(metin), aci, renk});
}

void Dizgi::paragraf(std::string_view metin, double boy, bool kalin, Hiza hiza) {
    const double en = A4_EN - 2 * KENAR, aralik = satir_araligi(boy);
    // The ascent takes the cursor, which marks the top of a line, down to its baseline.
    const double ust =
        yt_.yazi_tipi(kalin ? YaziTipleri::KALIN : YaziTipleri::GOVDE).yukselti() * boy / 1000.0;
    for (const std::string& s : sar(yt_, metin, kalin, boy, en)) {
        // Room is reserved line by line, so a long paragraph can run on to the next page.
        yer_ayir(aralik);
        yazi(KENAR, y_ - ust, s, boy, kalin, hiza, en);
        y_ -= aralik;
    }
}

// Draws at the cursor without checking for room, so the caller must have reserved it or opened a
// new page. The wrapped titles need one entry for each column. The height is that of the title
// with the most lines.
double Dizgi::tablo_basligi(const Tablo& t,
                            const std::vector<std::vector<std::string>>& basliklar) {
    std::size_t en_cok = 1;
    for (const auto& b : basliklar) en_cok = std::max(en_cok, b.size());
    const double aralik = satir_araligi(t.boy);
    const double h = en_cok * aralik + 2 * HUCRE_DIKEY;
    const double ust = yt_.yazi_tipi(YaziTipleri::KALIN).yukselti() * t.boy / 1000.0;
    double x = KENAR, toplam_en = 0;
    for (const Sutun& s : t.sutunlar) toplam_en += s.en;
    sayfa().dortgenler.push_back({KENAR, y_ - h, toplam_en, h, BASLIK_DOLGUSU, CIZGI_RENGI});
    for (std::size_t c = 0; c < t.sutunlar.size(); ++c) {
        const Sutun& s = t.sutunlar[c];
        for (std::size_t l = 0; l < basliklar[c].size(); ++l)
            yazi(x + HUCRE_YATAY, y_ - HUCRE_DIKEY - ust - l * aralik, basliklar[c][l], t.boy, true,
                 s.hiza, s.en - 2 * HUCRE_YATAY);
        // Only the inner borders are needed here, as the rectangle's outline gives the outer ones.
        if (c > 0) sayfa().cizgiler.push_back({x, y_, x, y_ - h, 0.5, CIZGI_RENGI});
        x += s.en;
    }
    y_ -= h;
    return h;
}

void Dizgi::tablo(const Tablo& t) {
    const double aralik = satir_araligi(t.boy);
    const double ust = yt_.yazi_tipi(YaziTipleri::GOVDE).yukselti() * t.boy / 1000.0;
    std::vector<std::vector<std::string>> basliklar;
    for (const Sutun& s : t.sutunlar)
        basliklar.push_back(sar(yt_, s.baslik, true, t.boy, s.en - 2 * HUCRE_YATAY));
    std::size_t baslik_satiri = 1;
    for (const auto& b : basliklar) baslik_satiri = std::max(baslik_satiri, b.size());
    const double baslik_boyu = baslik_satiri * aralik + 2 * HUCRE_DIKEY;
    // The height left for rows on a fresh page once the header is repeated there; it decides
    // whether a row can be kept whole.
    const double bos_sayfa = A4_BOY - 2 * KENAR - ALT_BILGI_PAYI - baslik_boyu;
    double toplam_en = 0;
    for (const Sutun& s : t.sutunlar) toplam_en += s.en;

    // Each row's cells as lines.
    auto hucreler = [&](std::size_t r) {
        std::vector<std::vector<std::string>> h;
        const bool kalin = t.son_satir_kalin && r + 1 == t.satirlar.size();
        for (std::size_t c = 0; c < t.sutunlar.size(); ++c) {
            const std::string bos;
            // A row with fewer cells than columns is filled up with empty ones.
            const std::string& m = c < t.satirlar[r].size() ? t.satirlar[r][c] : bos;
            h.push_back(sar(yt_, m, kalin, t.boy, t.sutunlar[c].en - 2 * HUCRE_YATAY));
        }
        return h;
    };

    // The header and the first row, or its first line, stay together.
    std::size_t ilk = 1;
    if (!t.satirlar.empty())
        for (const auto& h : hucreler(0)) ilk = std::max(ilk, h.size());
    // A first row too tall for any page will be split anyway, so only its first line has to stay
    // with the header.
    if (ilk * aralik + 2 * HUCRE_DIKEY > bos_sayfa) ilk = 1;
    yer_ayir(baslik_boyu + ilk * aralik + 2 * HUCRE_DIKEY);
    tablo_basligi(t, basliklar);

    for (std::size_t r = 0; r < t.satirlar.size(); ++r) {
        const auto h = hucreler(r);
        const bool kalin = t.son_satir_kalin && r + 1 == t.satirlar.size();
        std::size_t satir_sayisi = 1;
        for (const auto& c : h) satir_sayisi = std::max(satir_sayisi, c.size());
        auto boy = [&](std::size_t n) { return n * aralik + 2 * HUCRE_DIKEY; };
        auto yeni = [&] {
            yeni_sayfa();
            tablo_basligi(t, basliklar);
        };
        // A row that fits a page goes whole to the next one; a longer one
        // fills this page first.
        if (boy(satir_sayisi) > kalan() && boy(satir_sayisi) <= bos_sayfa) yeni();
        std::size_t bas = 0;
        while (bas < satir_sayisi) {
            // Counts the lines that fit: with 50 points left, 6 of padding and a spacing of 12, 44
            // / 12 gives 3. The tiny addend keeps an exact fit from being rounded down to one line
            // fewer, and the lower bound keeps a negative value out of the unsigned count.
            auto sigan = static_cast<std::size_t>(
                std::max(0.0, std::floor((kalan() - 2 * HUCRE_DIKEY) / aralik + 1e-9)));
            // Tries again on a new page. This relies on a fresh page having room for at least one
            // line below the header.
            if (sigan == 0) {
                yeni();
                continue;
            }
            const std::size_t son = std::min(satir_sayisi, bas + sigan);
            const double hh = boy(son - bas);
            if (kalin)
                sayfa().dortgenler.push_back({KENAR, y_ - hh, toplam_en, hh, TOPLAM_DOLGUSU, {}});
            // A row's continuation says so where its first cell has ended.
            if (bas > 0 && h[0].size() <= bas)
                yazi(KENAR + HUCRE_YATAY, y_ - HUCRE_DIKEY - ust, "(devam)", t.boy * 0.85, false,
                     Hiza::sol, 0, 0, Renk{0.4, 0.4, 0.4});
            double x = KENAR;
            for (std::size_t c = 0; c < h.size(); ++c) {
                const Sutun& s = t.sutunlar[c];
                // Subtracting bas starts each piece at the top of its own cell. A cell with fewer
                // lines than the row stays blank below them.
                for (std::size_t l = bas; l < son && l < h[c].size(); ++l)
                    yazi(x + HUCRE_YATAY, y_ - HUCRE_DIKEY - ust - (l - bas) * aralik, h[c][l],
                         t.boy, kalin, s.hiza, s.en - 2 * HUCRE_YATAY);
                sayfa().cizgiler.push_back({x, y_, x, y_ - hh, 0.5, CIZGI_RENGI});
                x += s.en;
            }
            sayfa().cizgiler.push_back({x, y_, x, y_ - hh, 0.5, CIZGI_RENGI});
            // Only the bottom edge is drawn; the top one is already there from the header or the
            // row before.
            sayfa().cizgiler.push_back({KENAR, y_ - hh, x, y_ - hh, 0.5, CIZGI_RENGI});
            y_ -= hh;
            bas = son;
            // A new page is opened only while lines of this row remain. After the last line the
            // next row decides for itself, so the table cannot end with a bare header on a new
            // page.
            if (bas < satir_sayisi) yeni();
        }
    }
}

void Dizgi::imza_satiri(const std::vector<std::string>& etiketler) {
    const double boy = 10, yukseklik = 70;
    yer_ayir(yukseklik);
    // The labels share the text width equally, each centred above its own line, which lies 50
    // points below the top of the reserved 70.
    const double en = (A4_EN - 2 * KENAR) / static_cast<double>(etiketler.size());
    const double ust = yt_.yazi_tipi(YaziTipleri::KALIN).yukselti() * boy / 1000.0;
    for (std::size_t i = 0; i < etiketler.size(); ++i) {
        const double x = KENAR + i * en;
        yazi(x + 8, y_ - ust, etiketler[i], boy, true, Hiza::orta, en - 16);
        sayfa().cizgiler.push_back({x + 12, y_ - 50, x + en - 12, y_ - 50, 0.6, SIYAH});
    }
    y_ -= yukseklik;
}

namespace {

// Integer steps for the count axis: 1, 2 or 5 times a power of ten, at most
// about six of them.
std::pair<std::size_t, std::size_t> olcek(std::size_t en_buyuk) {
    // An axis ending at 1 instead of 0, because the chart divides by this value.
    if (en_buyuk == 0) return {1, 1};
    std::size_t adim = 1;
    for (;;) {
        // Takes the first step that needs at most six intervals. For 23, step 1 needs 23 and step
        // 2 needs 12, but step 5 needs 5, so the axis ends at 25.
        for (std::size_t k : {1, 2, 5})
            if ((en_buyuk + adim * k - 1) / (adim * k) <= 6) {
                std::size_t s = adim * k;
                return {(en_buyuk + s - 1) / s * s, s};
            }
        adim *= 10;
    }
}

}  // namespace

// Places everything relative to the box reserved here: the title at the top, the axis caption and
// category labels at the bottom, and the plot in what is left. The height must therefore leave
// room for those bands.
void Dizgi::cubuk_grafik(const Cubuklar& g, double yukseklik) {
    yer_ayir(yukseklik);
    const double sol = KENAR, en = A4_EN - 2 * KENAR, ust = y_, alt = y_ - yukseklik;
    sayfa().dortgenler.push_back({sol, alt, en, yukseklik, {1, 1, 1}, Renk{0.75, 0.75, 0.75}});

    const double baslik_boyu = 11, etiket_boyu = 8;
    yazi(sol, ust - 8 - baslik_boyu, g.baslik, baslik_boyu, true, Hiza::orta, en);
    const auto [ymax, adim] =
        olcek(g.sayilar.empty() ? 0 : *std::max_element(g.sayilar.begin(), g.sayilar.end()));

    // Room for the category labels: turned ones take the height of their
    // width's rise.
    const double radyan = g.aci * PI / 180;
    const double etiket_siniri = g.aci != 0 ? 110 : 0;
    // At 30 degrees the longest label rises 110 * 0.5 = 55 points, which makes a band of 67; flat
    // labels need 16.
    const double etiket_bandi =
        g.aci != 0 ? etiket_siniri * std::sin(radyan) + etiket_boyu + 4 : etiket_boyu + 8;
    const double x_etiket_bandi = g.x_etiketi.empty() ? 0 : 9 + 8;
    // The left margin follows the width of the axis's top number, so larger counts push the plot
    // to the right.
    const double pay_sol = 14 + yt_.genislik(sayi_metni(ymax), false, etiket_boyu) + 10;
    const double cizim_sol = sol + pay_sol, cizim_sag = sol + en - 14;
    const double cizim_ust = ust - 8 - baslik_boyu - 14;
    const double cizim_alt = alt + 6 + x_etiket_bandi + etiket_bandi;
    const double cizim_boyu = cizim_ust - cizim_alt, cizim_eni = cizim_sag - cizim_sol;

    // The y axis with its numbers and faint lines across.
    const Renk izgara{0.85, 0.85, 0.85};
    // The top value is a multiple of the step, so the last mark falls exactly on it. Zero gets no
    // faint line, as the axis itself runs there.
    for (std::size_t v = 0; v <= ymax; v += adim) {
        const double y =
            cizim_alt + cizim_boyu * static_cast<double>(v) / static_cast<double>(ymax);
        if (v > 0) sayfa().cizgiler.push_back({cizim_sol, y, cizim_sag, y, 0.4, izgara});
        sayfa().cizgiler.push_back({cizim_sol - 3, y, cizim_sol, y, 0.6, SIYAH});
        const std::string s = sayi_metni(v);
        yazi(cizim_sol - 5 - 40, y - etiket_boyu * 0.35, s, etiket_boyu, false, Hiza::sag, 40);
    }
    sayfa().cizgiler.push_back({cizim_sol, cizim_alt, cizim_sol, cizim_ust, 0.7, SIYAH});
    sayfa().cizgiler.push_back({cizim_sol, cizim_alt, cizim_sag, cizim_alt, 0.7, SIYAH});
    if (!g.y_etiketi.empty()) {
        // Alignment works along x only, so this upright label is centred by hand, starting half
        // its length below the middle of the axis.
        const double w = yt_.genislik(g.y_etiketi, false, 9);
        yazi(sol + 12, cizim_alt + (cizim_boyu - w) / 2, g.y_etiketi, 9, false, Hiza::sol, 0, 90);
    }

    const std::size_t n = g.kategoriler.size();
    const double aralik = n ? cizim_eni / static_cast<double>(n) : cizim_eni;
    // A bar takes 65 percent of its share, up to 60 points: a share of 40 gives 26, a share of 100
    // gives 60.
    const double cubuk = std::min(aralik * 0.65, 60.0);
    // Turned labels need about two lines of room each along the axis.
    double boy = etiket_boyu;
    // Crowded labels get smaller type. At 30 degrees a share of 16 points gives about 6.2; from
    // 20.8 up the size stays 8, and it does not go below 5.
    if (g.aci != 0) boy = std::clamp(aralik * std::sin(radyan) / 1.3, 5.0, etiket_boyu);
    for (std::size_t i = 0; i < n; ++i) {
        const double orta = cizim_sol + aralik * (static_cast<double>(i) + 0.5);
        const std::size_t sayi = i < g.sayilar.size() ? g.sayilar[i] : 0;
        const double h = cizim_boyu * static_cast<double>(sayi) / static_cast<double>(ymax);
        // A count of zero draws no bar, but its number and axis mark still appear.
        if (h > 0)
            sayfa().dortgenler.push_back(
                {orta - cubuk / 2, cizim_alt, cubuk, h, g.renk, Renk{0.3, 0.3, 0.3}});
        yazi(orta - 20, cizim_alt + h + 2, sayi_metni(sayi), 7.5, false, Hiza::orta, 40);
        sayfa().cizgiler.push_back({orta, cizim_alt, orta, cizim_alt - 3, 0.6, SIYAH});
        if (g.aci != 0) {
            // Ends under its bar, rising to the right; cut where it would
            // leave the chart's box on the left.
            const double ax = orta + boy * 0.3 * std::sin(radyan), ay = cizim_alt - 5 - boy * 0.7;
            // Turns the room to the left of the label's end into a length along the slope: 60
            // points at 30 degrees allow about 69. This needs an angle whose cosine is positive.
            const double sinir = std::min(etiket_siniri, (ax - sol - 4) / std::cos(radyan));
            const std::string e = kisalt(yt_, g.kategoriler[i], false, boy, sinir);
            const double w = yt_.genislik(e, false, boy);
            // Text is placed by its start, so the start is moved back along the slope to make the
            // end land under the bar. A label 60 long at 30 degrees starts 52 points to the left
            // and 30 lower.
            yazi(ax - w * std::cos(radyan), ay - w * std::sin(radyan), e, boy, false, Hiza::sol, 0,
                 g.aci);
        } else {
            const std::string e = kisalt(yt_, g.kategoriler[i], false, boy, aralik - 2);
            yazi(orta - aralik / 2, cizim_alt - 5 - boy, e, boy, false, Hiza::orta, aralik);
        }
    }
    if (!g.x_etiketi.empty())
        yazi(cizim_sol, alt + 8, g.x_etiketi, 9, false, Hiza::orta, cizim_eni);
    // The cursor ends at the lower edge of the box; a gap before the next element is left to the
    // caller.
    y_ = alt;
}

// Must be the last call on the object, since the pages are moved out of it.
std::vector<Sayfa> Dizgi::bitir(std::string_view alt_bilgi, std::string_view zaman) {
    const std::size_t n = sayfalar_.size();
    const double boy = 8, y = KENAR - 2, en = A4_EN - 2 * KENAR;
    const Renk gri{0.3, 0.3, 0.3};
    for (std::size_t i = 0; i < n; ++i) {
        Sayfa& s = sayfalar_[i];
        s.cizgiler.push_back({KENAR, y + 12, A4_EN - KENAR, y + 12, 0.5, CIZGI_RENGI});
        const std::string sayfa_metni = "Sayfa " + std::to_string(i + 1) + "/" + std::to_string(n);
        const double sag = yt_.genislik(sayfa_metni, false, boy);
        const double orta_en = yt_.genislik(zaman, false, boy);
        // The left text may run to 8 points before the centred time: with a width of 500 and a
        // time 100 wide that is 250 - 50 - 8 = 192. Longer text is shortened so the two do not
        // overlap.
        s.yazilar.push_back({KENAR, y, boy, false,
                             kisalt(yt_, alt_bilgi, false, boy, en / 2 - orta_en / 2 - 8), 0, gri});
        s.yazilar.push_back(
            {KENAR + (en - orta_en) / 2, y, boy, false, std::string(zaman), 0, gri});
        s.yazilar.push_back({A4_EN - KENAR - sag, y, boy, false, sayfa_metni, 0, gri});
    }
    return std::move(sayfalar_);
}

}  // namespace belge
