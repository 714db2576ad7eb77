// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_helpers.h"

namespace rdtest {
namespace {

using Summary = ReportsTest;

// Ends at the type field and fixes the student, class and date, so two records differ just in id
// and type.
store::Kayit olay(std::string id, std::string tip) {
    return {std::move(id), "12", "Ali Veli", "9-A", "05-03-2024", std::move(tip)};
}

// Texts of the summary table, row by row, read through the grid.
std::vector<std::pair<std::string, std::string>> table(ReportsTest& t, const std::string& tablo) {
    std::vector<std::pair<std::string, std::string>> out;
    // Begins at 1 because the table leaves grid row 0 empty, and stops at the first row with
    // nothing in either column. A gap between rows would therefore cut the result short.
    for (int r = 1;; ++r) {
        auto tip = t.list({"grid", "slaves", tablo, "-row", r, "-column", 0});
        auto adet = t.list({"grid", "slaves", tablo, "-row", r, "-column", 1});
        if (tip.empty() && adet.empty()) break;
        EXPECT_EQ(tip.size(), 1u);
        EXPECT_EQ(adet.size(), 1u);
        out.emplace_back(t.call({tip.at(0), "cget", "-text"}),
                         t.call({adet.at(0), "cget", "-text"}));
    }
    return out;
}

// Records 1, 5 and 7 make 3 GEÇ GELME once the space and the tab are trimmed, and 2, 3 and 6 make
// 3 KILIK-KIYAFET. The lower-case spelling in record 8 stays a type of its own. Records 9 (empty
// type) and 10 (ends before the type) together add a single (boş). Types with equal counts come in
// the order in which the file first names them.
TEST_F(Summary, CountsByTrimmedTypeLargestFirstFromTheMainButton) {
    open({olay("1", "GEÇ GELME"),
          olay("2", "KILIK-KIYAFET"),
          olay("3", "KILIK-KIYAFET"),
          olay("4", "DİĞER"),
          olay("5", " GEÇ GELME"),
          olay("6", "KILIK-KIYAFET"),
          olay("7", "GEÇ GELME\t"),
          olay("8", "kılık-kıyafet"),
          olay("9", ""),
          {"10", "12", "Ali", "9-A", "05-03-2024"}});
    std::string top = opens_one([&] { invoke(".filtre.rapor"); });
    EXPECT_EQ(call({"wm", "title", top}), "KUVRA RUDODEDI - Olay Özeti ve Grafikler");
    EXPECT_EQ(call({"winfo", "parent", top}), ".");
    // No grab means the report is not modal: the main window stays usable, which the second press
    // at the end relies on.
    EXPECT_EQ(call({"grab", "current"}), "");

    const std::string cerceve = top + ".rapor_cercevesi";
    EXPECT_EQ(list({"pack", "slaves", top}), std::vector<std::string>{cerceve});
    EXPECT_EQ(call({cerceve, "cget", "-padding"}), "10");
    // Packing order is also the order on screen: button row, heading, table. The size is asserted
    // because the positions are indexed below.
    std::vector<std::string> icerik = list({"pack", "slaves", cerceve});
    ASSERT_EQ(icerik.size(), 3u);
    std::vector<std::string> butonlar;
    for (const auto& b : list({"pack", "slaves", icerik[0]}))
        butonlar.push_back(call({b, "cget", "-text"}));
    EXPECT_EQ(butonlar, (std::vector<std::string>{"Olay Tipi Grafiği", "Uyarı Sayısı Grafiği",
                                                  "Seçili Öğrenci Geçmişi",
                                                  "🖨 PDF Olarak Kaydet"}));
    EXPECT_EQ(call({icerik[1], "cget", "-text"}), "Olay Tipi Özeti");
    EXPECT_EQ(call({icerik[1], "cget", "-font"}), std::string(ui::ALT_BASLIK_FONTU));
    EXPECT_EQ(icerik[2], cerceve + ".rapor_tablo_cercevesi");

    EXPECT_EQ(table(*this, icerik[2]),
              (std::vector<std::pair<std::string, std::string>>{{"\u2022 GEÇ GELME:", "3 adet"},
                                                                {"\u2022 KILIK-KIYAFET:", "3 adet"},
                                                                {"\u2022 DİĞER:", "1 adet"},
                                                                {"\u2022 kılık-kıyafet:", "1 adet"},
                                                                {"\u2022 (boş):", "1 adet"}}));
    // Grid row 0 stays empty; the labels' options.
    EXPECT_TRUE(list({"grid", "slaves", icerik[2], "-row", 0}).empty());
    std::string tip = list({"grid", "slaves", icerik[2], "-row", 1, "-column", 0}).at(0);
    std::string adet = list({"grid", "slaves", icerik[2], "-row", 1, "-column", 1}).at(0);
    EXPECT_EQ(call({tip, "cget", "-width"}), "30");
    EXPECT_EQ(call({tip, "cget", "-anchor"}), "w");
    EXPECT_EQ(call({adet, "cget", "-font"}), std::string(ui::SAYI_FONTU));
    for (const auto& w : {tip, adet}) {
        std::vector<std::string> info = list({"grid", "info", w});
        // "grid info" answers with a flat list of names and values, such as -sticky w, so the
        // value is the element after the name. An absent option gives an empty string, which fails
        // the comparison instead of reading past the end.
        auto opt = [&](std::string_view o) {
            auto it = std::find(info.begin(), info.end(), o);
            return it == info.end() ? std::string() : *(it + 1);
        };
        EXPECT_EQ(opt("-sticky"), "w");
        EXPECT_EQ(opt("-padx"), "5");
        EXPECT_EQ(opt("-pady"), "2");
    }

    // A new window at every press; the first one stays as it was.
    std::string ikinci = opens_one([&] { invoke(".filtre.rapor"); });
    EXPECT_NE(ikinci, top);
    EXPECT_EQ(call({"winfo", "exists", top}), "1");
}

TEST_F(Summary, LongTypeWrapsInsideItsColumn) {
    const std::string uzun =
        "Öğrencinin teneffüste kantinde yaşadığı ve sonradan büyüyen bir tartışma";
    open({olay("1", uzun), olay("2", "GEÇ GELME")});
    std::string top = opens_one([&] { invoke(".filtre.rapor"); });
    std::string tablo = top + ".rapor_cercevesi.rapor_tablo_cercevesi";
    std::string tip = list({"grid", "slaves", tablo, "-row", 1, "-column", 0}).at(0);
    EXPECT_EQ(call({tip, "cget", "-text"}), "\u2022 " + uzun + ":");
    // The whole text is shown on several lines, not cut at the column's edge.
    int line = std::stoi(call({"font", "metrics", "TkDefaultFont", "-linespace"}));
    // opens_one has already run an update, so the height is the one laid out; two line heights or
    // more prove that the text wrapped.
    EXPECT_GE(std::stoi(call({"winfo", "height", tip})), 2 * line);
    // Tk counts a label's -width in widths of the digit 0, so the limit is 30 of those plus 4
    // pixels of slack. A label grown to fit the text on one line would exceed it.
    EXPECT_LE(std::stoi(call({"winfo", "reqwidth", tip})),
              30 * std::stoi(call({"font", "measure", "TkDefaultFont", "0"})) + 4);
}

TEST_F(Summary, EmptyRegisterShowsTheEmptyLabelAndTheButtonsWork) {
    open({});
    std::string top = opens_one([&] { invoke(".filtre.rapor"); });
    std::string cerceve = top + ".rapor_cercevesi";
    std::vector<std::string> icerik = list({"pack", "slaves", cerceve});
    ASSERT_EQ(icerik.size(), 3u);
    EXPECT_EQ(call({icerik[2], "cget", "-text"}), "Henüz kayıtlı bir olay bulunmamaktadır.");
    EXPECT_EQ(call({"winfo", "exists", cerceve + ".rapor_tablo_cercevesi"}), "0");

    const std::string btn = cerceve + ".btn_frame";
    // Without records the type chart opens no window, while the warning chart below still opens
    // one.
    EXPECT_TRUE(opened_by([&] { invoke(btn + ".olay_tipi"); }).empty());
    std::string grafik = opens_one([&] { invoke(btn + ".uyari"); });
    EXPECT_EQ(call({"wm", "title", grafik}), "Uyarı Sayısı Dağılımı (Grafik)");
    // Nothing selected: no history.
    EXPECT_TRUE(opened_by([&] { invoke(btn + ".gecmis"); }).empty());
    // Covers the three presses above together: the ones that open nothing do so silently, with no
    // message box.
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Summary, MissingOrUnreadableFileShowsTheEmptyLabel) {
    // No file at all is an ordinary state: the empty label appears and no box is shown.
    open_register(std::nullopt);
    std::string top = opens_one([&] { invoke(".filtre.rapor"); });
    EXPECT_EQ(call({top + ".rapor_cercevesi.bos", "cget", "-text"}),
              "Henüz kayıtlı bir olay bulunmamaktadır.");
    EXPECT_TRUE(boxes.shown.empty());

    // The bytes FF FE are not valid UTF-8. The good record before them is not counted either, as
    // the window shows the empty label. The file changes while the program runs, so the second
    // press has to read it anew.
    write_file(depo->DOSYA_ADI, register_text({olay("1", "GEÇ GELME")}) + "\xff\xfe\r\n");
    std::string ikinci = opens_one([&] { invoke(".filtre.rapor"); });
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "CSV Okuma Hatası");
    EXPECT_EQ(call({"winfo", "exists", ikinci + ".rapor_cercevesi.bos"}), "1");
    EXPECT_NE(read_file("hata_log.txt").find("[CSV OKUMA HATASI]"), std::string::npos);
}

TEST_F(Summary, TypesReachTheLabelsAsPlainText) {
    // Brackets, a dollar sign and an unmatched brace are Tcl syntax. Evaluated as script, the
    // first type would end the test program with exit 3 instead of appearing in the table.
    open({olay("1", "[exit 3] $x {"), olay("2", "😀 ağlama")});
    std::string top = opens_one([&] { invoke(".filtre.rapor"); });
    auto rows = table(*this, top + ".rapor_cercevesi.rapor_tablo_cercevesi");
    // Both counts are 1, so the rows keep file order; the assert guards the two index reads below.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].first, "\u2022 [exit 3] $x {:");
    EXPECT_EQ(rows[1].first, "\u2022 😀 ağlama:");
}

}  // namespace
}  // namespace rdtest
