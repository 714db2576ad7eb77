// SPDX-License-Identifier: GPL-3.0-or-later
// The printed documents, read back as their readers would: text, words'
// boxes, pages and fonts through the poppler tools.
#include <gtest/gtest.h>
#include <hpdf.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <thread>

#include "belge/belgeler.h"
#include "belge/kaydet.h"
#include "belge/pdf.h"
#include "platform/dosya.h"
#include "support/test_support.h"
#include "text/text.h"
#include "unit/belge/pdf_araclari.h"

namespace {

using namespace belge;
using pdftest::Kelime;
namespace fs = std::filesystem;

// A function-local static, so the fonts are loaded once, at the first call, and the tests share
// the same read-only set.
const YaziTipleri& yt() {
    static YaziTipleri y = YaziTipleri::yukle();
    return y;
}

// A fixed print time, so that the footer texts and dated names can be compared literally. Its date
// matches the day stamp used in the file name cases.
const std::string ZAMAN = "21-12-2026 14:05";

// Fills the record by position, so the arguments must keep the order of the store's fields. The
// student is fixed. The last three are the warnings: "1" prints a check mark, and the default
// empty string leaves the cell blank.
store::Kayit kayit(std::string tarih, std::string tip, std::string aciklama, std::string islem,
                   std::string u1 = "", std::string u2 = "", std::string u3 = "") {
    return {"id",
            "1234",
            "Gökhan Şimşek",
            "10-B",
            std::move(tarih),
            std::move(tip),
            std::move(aciklama),
            std::move(islem),
            std::move(u1),
            std::move(u2),
            std::move(u3)};
}

// Names the same student as kayit() does, so heading and records agree, and stamps the document
// with ZAMAN.
GecmisBelgesi gecmis(std::vector<store::Kayit> kayitlar) {
    return {"1234", "Gökhan Şimşek", "10-B", std::move(kayitlar), ZAMAN};
}

// n records, each with a text of its own, some of several lines.
std::vector<store::Kayit> kayitlar(int n) {
    std::vector<store::Kayit> out;
    for (int i = 0; i < n; ++i) {
        // The number is followed by a space here and by a full stop in the action text. That keeps
        // a search for "Olay1 " from stopping at "Olay10 ", or one for "İşlem1." at "İşlem10.".
        std::string a = "Olay" + std::to_string(i) + " öğrenci derse geç kaldı";
        if (i % 4 == 0) a += "; ıslak şemsiyeyle içeri girdi, uyarıldı ve velisi arandı";
        // The remainders mix the row shapes. Record 0 gets the long text and the third warning
        // only, record 1 the short text and the first warning only, and record 3 both the first
        // and the third.
        out.push_back(kayit("05-03-2024", i % 2 ? "GEÇ GELME" : "KILIK-KIYAFET", a,
                            "İşlem" + std::to_string(i) + ".", i % 2 ? "1" : "", i % 3 ? "" : "1"));
    }
    return out;
}

// GoogleTest builds a new fixture for each test, so each works in a temporary folder of its own.
// Tests that need no files use plain TEST instead.
class Belge : public ::testing::Test {
  protected:
    rdtest::TempDir dir;
    // Returns the path for the poppler helpers to read. A test that writes a second document
    // passes a name of its own, as the default would give both the same path.
    fs::path yaz(const std::string& bayt, const std::string& ad = "b.pdf") {
        fs::path p = dir.path() / ad;
        rdtest::write_file(p, bayt);
        return p;
    }
};

// ------------------------------------------------------------------ fonts

TEST(YaziTipi, TurkishLettersAreTheBodyFontsAndWidthsAreTheWritersOwn) {
    for (auto k : {YaziTipleri::GOVDE, YaziTipleri::KALIN})
        for (char32_t c : std::u32string(U"ÇçĞğİıÖöŞşÜüÂâÎîÛû"))
            EXPECT_TRUE(yt().yazi_tipi(k).var_mi(c)) << static_cast<unsigned>(c);

    // The wrapping measures as the PDF library lays out: the widths agree
    // with its own for every character the body font has.
    HPDF_Doc pdf = HPDF_New(nullptr, nullptr);
    // The library knows the "UTF-8" encoding only after this call, so it must come before
    // HPDF_GetFont asks for it.
    HPDF_UseUTFEncodings(pdf);
    const std::string yol = yt().yazi_tipi(YaziTipleri::GOVDE).yol().string();
    // Loading returns the name under which the library registered the font, and HPDF_GetFont looks
    // it up by that name. HPDF_TRUE asks for the font to be embedded.
    HPDF_Font f = HPDF_GetFont(pdf, HPDF_LoadTTFontFromFile(pdf, yol.c_str(), HPDF_TRUE), "UTF-8");
    // Counts the characters really compared. Without it, a var_mi() that denied everything would
    // skip the whole loop and the test would still pass.
    int denenen = 0;
    for (char32_t c = 0x20; c < 0x2100; ++c) {
        if (!yt().yazi_tipi(YaziTipleri::GOVDE).var_mi(c)) continue;
        ++denenen;
        // ASSERT rather than EXPECT: a wrong scale would differ for nearly every character, and
        // the first one is enough to show it.
        ASSERT_EQ(yt().yazi_tipi(YaziTipleri::GOVDE).genislik(c),
                  HPDF_Font_GetUnicodeWidth(f, static_cast<HPDF_UNICODE>(c)))
            << static_cast<unsigned>(c);
    }
    HPDF_Free(pdf);
    EXPECT_GT(denenen, 1000);
}

TEST(YaziTipi, CharactersNoFontHasBecomeTheReplacementGlyph) {
    struct Durum {
        std::string metin;
        // The expected runs: neighbouring characters set in the same font come back as one piece,
        // and a change of font starts a new one.
        std::vector<std::pair<YaziTipleri::Kimlik, std::string>> beklenen;
    };
    // The box □ stands in the body font, so a replaced character does not split the run: "a中b"
    // stays one piece. U+FFFD is different, being a real character that the fallback font has, so
    // it makes three pieces. The literals are cut before "b" because a \x escape would otherwise
    // take that letter as another hex digit.
    const std::vector<Durum> durumlar{
        {"Işık ✓", {{YaziTipleri::GOVDE, "Işık "}, {YaziTipleri::YEDEK, "✓"}}},
        {"a😀b", {{YaziTipleri::GOVDE, "a□b"}}},  // no emoji in any font
        {"a中b", {{YaziTipleri::GOVDE, "a□b"}}},
        {"a\x01"
         "b",
         {{YaziTipleri::GOVDE, "a□b"}}},  // a control character shows
        {"a\xff"
         "b",
         {{YaziTipleri::GOVDE, "a□b"}}},  // so does a byte that is no UTF-8
        {"a\uFFFDb",
         {{YaziTipleri::GOVDE, "a"}, {YaziTipleri::YEDEK, "\uFFFD"}, {YaziTipleri::GOVDE, "b"}}},
        {"a\xEF\xBB\xBF"
         "b",
         {{YaziTipleri::GOVDE, "ab"}}},  // an invisible mark does not
        {"a\tb", {{YaziTipleri::GOVDE, "a b"}}},
    };
    for (const Durum& d : durumlar) {
        std::vector<std::pair<YaziTipleri::Kimlik, std::string>> parcalar;
        // Reduced to pairs of font and text, which is all the expectation holds and which compare
        // with ==.
        for (auto& p : yt().parcalar(d.metin, false)) parcalar.push_back({p.yazi_tipi, p.metin});
        EXPECT_EQ(parcalar, d.beklenen) << d.metin;
    }
}

// ------------------------------------------------------------------ wrapping

TEST(Sarma, AtWordsInsideAWordOnlyWhenItAloneIsTooWide) {
    const double boy = 10;
    // The column is exactly as wide as this text, so the first case tests that a line which just
    // fits is not broken.
    const double en = yt().genislik("aaaa bbbb", false, boy);
    struct Durum {
        std::string metin;
        std::vector<std::string> satirlar;
    };
    // Runs of blanks shrink to one space, and the blank at a break disappears. The rest of a cut
    // word shares its line with what follows: eleven a's give eight, then "aaa y". "\r\n" counts
    // as one break, an empty line is kept, and an empty text still yields one empty line.
    const std::vector<Durum> durumlar{
        {"aaaa bbbb", {"aaaa bbbb"}},
        {"aaaa bbbb c", {"aaaa bbbb", "c"}},
        {"aaaa   bbbb\tcc", {"aaaa bbbb", "cc"}},
        // Eight a's fill the column.
        {"aaaaaaaaaaaaaaaaaaaaaaaaaa", {"aaaaaaaa", "aaaaaaaa", "aaaaaaaa", "aa"}},
        {"x aaaaaaaaaaa y", {"x", "aaaaaaaa", "aaa y"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\u2028b\u2029c\u0085d\ve\ff", {"a", "b", "c", "d", "e", "f"}},
        {"", {""}},
    };
    for (const Durum& d : durumlar) {
        std::vector<std::string> s = sar(yt(), d.metin, false, boy, en);
        EXPECT_EQ(s, d.satirlar) << d.metin;
        // The slack of 1e-9 absorbs floating-point rounding in a line that fills the column
        // exactly.
        for (const auto& l : s) EXPECT_LE(yt().genislik(l, false, boy), en + 1e-9) << l;
    }
}

// ------------------------------------------------------------------ history

TEST_F(Belge, HistoryOfThreeRecordsOnOnePage) {
    // GTEST_SKIP returns from the function it stands in, so the macro has to be in the test body
    // itself and ahead of the work it guards.
    PDF_OKUNAMAZSA_GEC();
    // The warnings are one, two and one, which makes the four check marks counted below. The last
    // description holds two characters that no font has, expected back as boxes.
    std::vector<store::Kayit> k{
        kayit("05-03-2024", "GEÇ GELME", "İlk olay açıklaması", "Sözlü Uyarı", "1"),
        kayit("06-03-2024", "KILIK-KIYAFET", "İkinci olay: ÇĞİÖŞÜ çğıöşü", "Veli Görüşmesi", "1",
              "1"),
        kayit("07-03-2024", "DİĞER", "Üçüncü olay 😀 中", "Tutanak", "", "", "1")};
    fs::path p = yaz(gecmis_pdf(gecmis(k), yt()));
    EXPECT_EQ(pdftest::sayfa_sayisi(p), 1);
    const std::string m = pdftest::metin(p);
    // sirayla() resumes after each match, so the three "Uyarı" entries need three separate
    // headings, and the second "Tarih" has to be the one in the signature line.
    EXPECT_TRUE(pdftest::sirayla(m, {"Öğrenci Disiplin Geçmişi",
                                     "Öğrenci No: 1234",
                                     "Gökhan Şimşek - 10-B",
                                     "3 kayıt",
                                     "Tarih",
                                     "Olay Tipi",
                                     "Açıklama/Detay",
                                     "Uygulanan İşlem",
                                     "Uyarı",
                                     "Uyarı",
                                     "Uyarı",
                                     "05-03-2024",
                                     "GEÇ GELME",
                                     "İlk olay açıklaması",
                                     "Sözlü Uyarı",
                                     "✓",  //
                                     "06-03-2024",
                                     "KILIK-KIYAFET",
                                     "İkinci olay: ÇĞİÖŞÜ çğıöşü",
                                     "Veli Görüşmesi",
                                     "✓",
                                     "✓",  //
                                     "07-03-2024",
                                     "DİĞER",
                                     "Üçüncü olay □ □",
                                     "Tutanak",
                                     "✓",  //
                                     "Müdür Yardımcısı",
                                     "Tarih",
                                     "İmza",
                                     "Öğrenci Disiplin Geçmişi - 1234",
                                     "Yazdırılma: " + ZAMAN,
                                     "Sayfa 1/1"}));
    // One check mark per set warning: four.
    std::size_t isaret = 0;
    // Stepping one byte on from a match is enough: the mark is several bytes long in UTF-8, and a
    // search cannot match from its middle.
    for (std::size_t i = 0; (i = m.find("✓", i)) != std::string::npos; ++i) ++isaret;
    EXPECT_EQ(isaret, 4u);

    const auto fontlar = pdftest::yazi_tipleri(p);
    ASSERT_EQ(fontlar.size(), 3u) << pdftest::cikti("pdffonts " + p.string());
    for (const auto& [ad, gomulu] : fontlar) EXPECT_TRUE(gomulu) << ad;
    std::vector<std::string> adlar;
    // An embedded subset is listed as a tag, a plus sign and the font's name, and the tag is cut
    // off. Where there is no plus, find() gives npos, and npos + 1 wraps to 0, so the whole name
    // stays.
    for (const auto& f : fontlar) adlar.push_back(f.first.substr(f.first.find('+') + 1));
    // Sorted so that the comparison does not depend on the order in which pdffonts lists them.
    std::sort(adlar.begin(), adlar.end());
    EXPECT_EQ(adlar, (std::vector<std::string>{"DejaVuSans,Book", "LiberationSans",
                                               "LiberationSans-Bold,Bold"}));
}

TEST_F(Belge, HistoryOfThreeHundredRecordsRepeatsTheHeaderAndNumbersThePages) {
    PDF_OKUNAMAZSA_GEC();
    const std::vector<store::Kayit> k = kayitlar(300);
    // The page count comes from the layout step, and the PDF must agree with it. No number is
    // written into the test beyond the lower bound of five.
    const std::size_t sayfa = gecmis_sayfalari(gecmis(k), yt()).size();
    fs::path p = yaz(gecmis_pdf(gecmis(k), yt()));
    ASSERT_GT(sayfa, 5u);
    EXPECT_EQ(pdftest::sayfa_sayisi(p), static_cast<int>(sayfa));
    const std::vector<std::string> sayfalar = pdftest::sayfa_metinleri(p);
    // ASSERT, because the loop below indexes sayfalar up to sayfa.
    ASSERT_EQ(sayfalar.size(), sayfa);
    for (std::size_t i = 0; i < sayfa; ++i) {
        const std::string n = "Sayfa " + std::to_string(i + 1) + "/" + std::to_string(sayfa);
        EXPECT_TRUE(pdftest::sirayla(sayfalar[i],
                                     {"Tarih", "Olay Tipi", "Açıklama/Detay", "Uygulanan İşlem"}))
            << "page " << i + 1;
        EXPECT_TRUE(pdftest::sirayla(sayfalar[i], {"Yazdırılma: " + ZAMAN, n})) << n;
    }
    EXPECT_NE(sayfalar.front().find("300 kayıt"), std::string::npos);
    EXPECT_NE(sayfalar.back().find("Müdür Yardımcısı"), std::string::npos);

    // Every record's texts, once, in order.
    const std::string m = pdftest::metin(p);
    // Built as one list of 600 texts, so a record that is lost, or drawn before its predecessor,
    // breaks the chain at its own entry.
    std::vector<std::string> sira;
    for (int i = 0; i < 300; ++i) {
        sira.push_back("Olay" + std::to_string(i) + " ");
        sira.push_back("İşlem" + std::to_string(i) + ".");
    }
    EXPECT_TRUE(pdftest::sirayla(m, sira));
}

// The description's column as drawn: its words in reading order, and
// whether every word stays inside the column.
struct Sutun {
    double sol, sag;
};
// Works the column's edges out again from plain numbers: 60 and 82 are the widths to its left, 92
// and three times 34 those to its right. The description gets what remains between the margins,
// floor(A4_EN - 2 * KENAR - 336). A change to the table's widths must be made here too.
Sutun aciklama_sutunu() {
    const double sol = KENAR + 60 + 82;
    return {sol, sol + std::floor(A4_EN - 2 * KENAR - 60 - 82 - 92 - 3 * 34)};
}

TEST_F(Belge, LongAndMultiLineDescriptionsStayInsideTheirColumn) {
    PDF_OKUNAMAZSA_GEC();
    // 5,000 characters of words, one of them wider than the column alone,
    // and a description of several lines.
    std::string uzun;
    // size() counts bytes, and "sözcük0 " has ten of them for eight characters. The words
    // therefore stop well short of 5,000 characters, leaving room for the wide word and the filler
    // after it.
    for (int i = 0; uzun.size() < 4400; ++i) uzun += "sözcük" + std::to_string(i) + " ";
    uzun += std::string(300, 'W') + " ";
    while (text::length(uzun) < 5000) uzun += "son ";
    // Mixes both kinds of line end, has an empty line, and closes with a line that must wrap.
    const std::string satirli =
        "Birinci satır\nİkinci satır\r\n\r\nDördüncü satır uzun mu uzun bir "
        "satır ki sütuna sığmaz ve sarılır";
    std::vector<store::Kayit> k{kayit("05-03-2024", "DİĞER", uzun, "Tutanak"),
                                kayit("06-03-2024", "DİĞER", satirli, "Sözlü Uyarı")};
    fs::path p = yaz(gecmis_pdf(gecmis(k), yt()));
    const std::vector<Kelime> kelimeler = pdftest::kelimeler(p);
    ASSERT_FALSE(kelimeler.empty());
    const Sutun s = aciklama_sutunu();
    std::string sutunda;
    // A word belongs to the column if its left edge lies inside it, and its right edge must then
    // stay inside too. The half point allows for rounding in the boxes. The column heading is left
    // out by its text, since it may return on later pages.
    for (const Kelime& w : kelimeler) {
        EXPECT_GE(w.x0, KENAR - 0.5) << w.metin;
        EXPECT_LE(w.x1, A4_EN - KENAR + 0.5) << w.metin;
        if (w.x0 >= s.sol && w.x0 < s.sag && w.metin != "Açıklama/Detay") {
            EXPECT_LE(w.x1, s.sag + 0.5) << w.metin << " on page " << w.sayfa;
            // Not the footer, nor the signature line's "Tarih".
            if (w.y1 < A4_BOY - KENAR - 12 && w.metin != "Tarih") sutunda += w.metin;
        }
    }
    std::string beklenen = uzun + satirli;
    // The words were joined without blanks, so blanks and line ends are dropped here as well. A
    // word cut in two by the wrapping thus reads whole again, and the comparison does not depend
    // on where lines or pages break.
    std::erase_if(beklenen, [](char c) { return c == ' ' || c == '\n' || c == '\r'; });
    EXPECT_EQ(sutunda.size(), beklenen.size());
    // A plain bool, so that a failure does not print both texts of thousands of characters.
    EXPECT_TRUE(sutunda == beklenen) << "the column's words differ from the texts";
    // The long row starts under the header on the first page.
    EXPECT_TRUE(std::any_of(kelimeler.begin(), kelimeler.end(),
                            [](const Kelime& w) { return w.metin == "sözcük0" && w.sayfa == 1; }));
    EXPECT_GE(pdftest::sayfa_sayisi(p), 2);
}

TEST_F(Belge, AnEmptyHistorySaysSo) {
    PDF_OKUNAMAZSA_GEC();
    fs::path p = yaz(gecmis_pdf(gecmis({}), yt()));
    EXPECT_TRUE(pdftest::sirayla(pdftest::metin(p), {"0 kayıt",
                                                     "Bu öğrenciye ait kayıt "
                                                     "bulunmamaktadır.",
                                                     "Müdür Yardımcısı"}));
}

// ------------------------------------------------------------------ summary

TEST_F(Belge, SummaryTableWithTotalThenBothCharts) {
    PDF_OKUNAMAZSA_GEC();
    OzetBelgesi o;
    // The same counts in two orders: satirlar sets the table's rows, olay_tipleri the chart's
    // bars. Swapping the first two types shows which list each part was drawn from. The total is 3
    // + 3 + 1 = 7.
    o.satirlar = {{"GEÇ GELME", 3}, {"KILIK-KIYAFET", 3}, {"DİĞER", 1}};
    o.olay_tipleri = {{"KILIK-KIYAFET", 3}, {"GEÇ GELME", 3}, {"DİĞER", 1}};
    o.uyarilar = {4, 2, 0};
    o.zaman = ZAMAN;
    fs::path p = yaz(ozet_pdf(o, yt()));
    EXPECT_EQ(pdftest::sayfa_sayisi(p), 1);
    const std::string m = pdftest::metin(p);
    EXPECT_TRUE(pdftest::sirayla(
        m, {"Olay Tipi Özeti", "Olay Tipi", "Adet", "GEÇ GELME", "3", "KILIK-KIYAFET", "3", "DİĞER",
            "1", "Toplam", "7", "Olay Tipi Dağılımı", "Uyarı Sayısı Dağılımı", "1. Uyarı",
            "2. Uyarı", "3. Uyarı", "Sayfa 1/1"}));
    for (const auto& [ad, gomulu] : pdftest::yazi_tipleri(p)) EXPECT_TRUE(gomulu) << ad;

    // The chart's bars stand in first-occurrence order: KILIK-KIYAFET left.
    std::vector<std::string> etiketler;
    // Read from the layout rather than from the PDF, because there the angle is known: the labels
    // under the bars are the texts turned by 30 degrees.
    for (const Sayfa& s : ozet_sayfalari(o, yt()))
        for (const Yazi& y : s.yazilar)
            if (y.aci == 30) etiketler.push_back(y.metin);
    EXPECT_EQ(etiketler, (std::vector<std::string>{"KILIK-KIYAFET", "GEÇ GELME", "DİĞER"}));
}

TEST_F(Belge, SummaryOfManyTypesFlowsOntoTwoPagesAndAnEmptyOneKeepsTheWarningChart) {
    PDF_OKUNAMAZSA_GEC();
    OzetBelgesi o;
    // Counts run from 25 down to 1, so the total is 25 * 26 / 2 = 325, and "TİP 24" is the last
    // row.
    for (int i = 0; i < 25; ++i) o.satirlar.push_back({"TİP " + std::to_string(i), 25 - i});
    o.olay_tipleri = o.satirlar;
    o.zaman = ZAMAN;
    fs::path p = yaz(ozet_pdf(o, yt()));
    EXPECT_EQ(pdftest::sayfa_sayisi(p), 2);
    // The order places the break: the warning chart has to come after the first page's footer, and
    // so on the second page.
    EXPECT_TRUE(pdftest::sirayla(pdftest::metin(p), {"TİP 24", "Toplam", "325", "Sayfa 1/2",
                                                     "Uyarı Sayısı Dağılımı", "Sayfa 2/2"}));

    fs::path bos = yaz(ozet_pdf({{}, {}, {}, ZAMAN}, yt()), "bos.pdf");
    const std::string m = pdftest::metin(bos);
    EXPECT_TRUE(pdftest::sirayla(
        m, {"Henüz kayıtlı bir olay bulunmamaktadır.", "Uyarı Sayısı Dağılımı", "Sayfa 1/1"}));
    EXPECT_EQ(m.find("Olay Tipi Dağılımı"), std::string::npos);
}

// ------------------------------------------------------------------ saving

TEST(DosyaAdi, NumbersAFileNameCannotHoldAreMadeSafe) {
    // Each forbidden or control character becomes one underscore, while spaces and Turkish letters
    // stay. An empty number takes its separator with it, so no double underscore is left.
    const std::vector<std::pair<std::string, std::string>> durumlar{
        {"1234", "ogrenci_gecmisi_1234_20261221.pdf"},
        {"", "ogrenci_gecmisi_20261221.pdf"},
        {"12/34", "ogrenci_gecmisi_12_34_20261221.pdf"},
        {"a\\b:c*d?e\"f<g>h|i", "ogrenci_gecmisi_a_b_c_d_e_f_g_h_i_20261221.pdf"},
        {"1\n2\t3", "ogrenci_gecmisi_1_2_3_20261221.pdf"},
        {"Çağrı 7", "ogrenci_gecmisi_Çağrı 7_20261221.pdf"},
    };
    for (const auto& [no, ad] : durumlar)
        EXPECT_EQ(gecmis_dosya_adi(no, gun_damgasi("21-12-2026")), ad) << no;
    EXPECT_EQ(ozet_dosya_adi("20261221"), "olay_ozeti_20261221.pdf");
}

TEST_F(Belge, TheDocumentsFolderIsTheDataFoldersParent) {
    // Three cases: a data folder inside Documents gives that Documents; one elsewhere gives the
    // home's Documents if it exists; and once that is removed, the home folder itself.
    const fs::path ev = dir.path() / "ev";
    fs::create_directories(ev / "Documents" / "KUVRA Rudodedi");
    EXPECT_EQ(belgeler_klasoru(ev / "Documents" / "KUVRA Rudodedi", ev), ev / "Documents");
    EXPECT_EQ(belgeler_klasoru(ev / ".local/share/rudodedi", ev), ev / "Documents");
    fs::remove_all(ev / "Documents");
    EXPECT_EQ(belgeler_klasoru(ev / ".local/share/rudodedi", ev), ev);
}

TEST_F(Belge, AFailedWriteLeavesWhatWasThere) {
    const std::string bayt = gecmis_pdf(gecmis(kayitlar(3)), yt());
    // A file that may not be written keeps its content.
    fs::path salt = yaz("eski", "salt.pdf");
    rdtest::set_mode(salt, 0444);
    try {
        belgeyi_yaz(salt, bayt);
        // Reached only if no exception came. Without this line a write that wrongly succeeded
        // would pass unnoticed.
        ADD_FAILURE() << "written";
    } catch (const store::DosyaHatasi& e) {
        EXPECT_EQ(e.hata_kodu, platform::kod::izin);
        EXPECT_EQ(std::string(e.what()), store::sistem_mesaji(platform::kod::izin, salt));
    }
    EXPECT_EQ(rdtest::read_file(salt), "eski");
    // A folder that is not there.
    try {
        belgeyi_yaz(dir.path() / "yok" / "b.pdf", bayt);
        ADD_FAILURE() << "written";
    } catch (const store::DosyaHatasi& e) {
        // Compares the kind of error, not one exact code as above.
        EXPECT_EQ(platform::kod_turu(e.hata_kodu), platform::Tur::yok);
    }
    // The failed writes may leave nothing behind: neither a partial file nor the missing folder
    // "yok".
    EXPECT_EQ(rdtest::names_in(dir.path()), (std::vector<std::string>{"salt.pdf"}));

    // A good write puts the whole document there.
    belgeyi_yaz(dir.path() / "iyi.pdf", bayt);
    EXPECT_EQ(rdtest::read_file(dir.path() / "iyi.pdf"), bayt);
}

// The viewer is started with the path as one argument, without waiting for
// it; without any viewer nothing happens.
TEST_F(Belge, TheViewerGetsThePathAndIsNotWaitedFor) {
#ifdef _WIN32
    GTEST_SKIP() << "on Windows the viewer is the program the user chose for PDF files, "
                    "started by the shell: there is none to stand in for here";
#else
    const fs::path bin = dir.path() / "bin";
    fs::create_directory(bin);
    const fs::path isaret = dir.path() / "acildi";
    rdtest::write_file(bin / "xdg-open",
                       "#!/bin/sh\nsleep 0.5\nprintf '%s' \"$1\" > '" + isaret.string() + "'\n");
    rdtest::set_mode(bin / "xdg-open", 0755);
    // PATH belongs to the whole process, so it is kept here and put back at the end for the tests
    // that follow.
    const std::string eski = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin.string() + ":/usr/bin:/bin").c_str(), 1);
    // Blanks, quotes and a dollar sign would be split or expanded if the path went through a shell
    // command line.
    const fs::path belge = dir.path() / "adı boşluklu \"$x\".pdf";
    const auto bas = std::chrono::steady_clock::now();
    xdg_open(belge);
    // The viewer sleeps 500 ms, so returning within 400 ms shows that the call did not wait for
    // it.
    EXPECT_LT(std::chrono::steady_clock::now() - bas, std::chrono::milliseconds(400));
    // Polls for up to 300 * 10 ms, about three seconds, and goes on as soon as the file appears.
    for (int i = 0; i < 300 && !fs::exists(isaret); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The shell creates the file for its redirection before printf fills it, so its existence
    // alone does not mean the path is in it yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(fs::exists(isaret) ? rdtest::read_file(isaret) : "", belge.string());

    ::setenv("PATH", bin.parent_path().c_str(), 1);  // no viewer at all
    // PATH now names only the folder above bin, which holds no xdg-open itself. The call must
    // simply return.
    xdg_open(belge);
    ::setenv("PATH", eski.c_str(), 1);
#endif
}

}  // namespace
