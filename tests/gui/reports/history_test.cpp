// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_helpers.h"

namespace rdtest {
namespace {

using History = ReportsTest;

// Builds a full record of eleven fields in the order id, number, name, class, then fixed values.
// The tests here depend on the first four only, so a difference in the result comes from one of
// those.
store::Kayit ogr(std::string id, std::string no, std::string ad, std::string sinif) {
    return {std::move(id),
            std::move(no),
            std::move(ad),
            std::move(sinif),
            "05-03-2024",
            "GEÇ GELME",
            "",
            "",
            "1",
            "",
            ""};
}

// Reads the list back from the widget in the order it is displayed, not from the store. Each inner
// vector is as long as the row's own values, so a short record comes back short.
std::vector<std::vector<std::string>> rows_of(ReportsTest& t, const std::string& tree) {
    std::vector<std::vector<std::string>> out;
    for (const auto& item : t.list({tree, "children", ""}))
        out.push_back(t.list({tree, "item", item, "-values"}));
    return out;
}

// The first value of a row is the record's id. A row without values yields an empty string, which
// keeps the positions aligned and avoids indexing an empty vector.
std::vector<std::string> ids(ReportsTest& t, const std::string& tree) {
    std::vector<std::string> out;
    for (const auto& r : rows_of(t, tree)) out.push_back(r.empty() ? "" : r[0]);
    return out;
}

// Near misses around the number 12: a blank before it, a blank after it and 112 must all stay out,
// while "c" belongs although its name and class differ. "f" stops after the number, and "Ab" and
// "ab" differ only in case.
const std::vector<store::Kayit> KAYITLAR{
    ogr("a", "12", "Ali Veli", "9-A"),  ogr("b", " 12", "Ali Veli", "9-A"),
    ogr("c", "12", "A. Veli", "10-B"),  ogr("d", "112", "Can", "9-B"),
    ogr("e", "12 ", "Ali Veli", "9-A"), {"f", "12"},
    ogr("g", "Ab", "Deniz", "9-C"),     ogr("h", "ab", "Deniz", "9-C")};

TEST_F(History, TopmostSelectedRowExactMatchesTitleFromTheReportWindow) {
    open(KAYITLAR);
    // The history button lies inside the report window, so that window has to exist before the
    // button's path can be built.
    std::string rapor = opens_one([&] { invoke(".filtre.rapor"); });
    const std::string btn = rapor + ".rapor_cercevesi.btn_frame.gecmis";
    // Selected bottom-up, the topmost row still decides; the selection is
    // read when the button is pressed.
    select({2, 0});
    std::string top = opens_one([&] { invoke(btn); });
    EXPECT_EQ(call({"wm", "title", top}), "KUVRA RUDODEDI - Öğrenci Geçmişi: 12");
    // An empty answer means no window of the application holds a grab, so the main list stays
    // usable while the history is open.
    EXPECT_EQ(call({"grab", "current"}), "");
    std::string tree2 = top + ".tree2";
    EXPECT_EQ(list({"pack", "slaves", top}),
              (std::vector<std::string>{top + ".baslik", top + ".sayi", top + ".pdf",
                                        top + ".kaydirma", tree2}));
    EXPECT_EQ(call({top + ".baslik", "cget", "-text"}), "Ali Veli - 9-A");
    EXPECT_EQ(call({top + ".baslik", "cget", "-font"}), std::string(ui::ALT_BASLIK_FONTU));
    EXPECT_EQ(ids(*this, tree2), (std::vector<std::string>{"a", "c", "f"}));
    // A short record leaves its last columns empty.
    EXPECT_EQ(rows_of(*this, tree2)[2], (std::vector<std::string>{"f", "12"}));

    // The heading follows the selected row, not the other records.
    select({2});
    std::string ikinci = opens_one([&] { invoke(btn); });
    EXPECT_EQ(call({ikinci + ".baslik", "cget", "-text"}), "A. Veli - 10-B");
    EXPECT_EQ(ids(*this, ikinci + ".tree2"), (std::vector<std::string>{"a", "c", "f"}));

    // Row 6 is "g" with the number "Ab". "h" has "ab" and stays out, as the match respects case.
    select({6});
    std::string ucuncu = opens_one([&] { invoke(btn); });
    EXPECT_EQ(call({"wm", "title", ucuncu}), "KUVRA RUDODEDI - Öğrenci Geçmişi: Ab");
    EXPECT_EQ(ids(*this, ucuncu + ".tree2"), (std::vector<std::string>{"g"}));
    // The first history survives two further presses, as each press opened a window of its own.
    EXPECT_EQ(call({"winfo", "exists", top}), "1");
}

TEST_F(History, ContextMenuTitleElevenColumnsAndNoScrollingOfTheMainFilter) {
    std::vector<store::Kayit> rows;
    // Twelve records of one number, two more than the ten rows the list asks for as its height
    // below.
    for (int i = 0; i < 12; ++i) rows.push_back(ogr("k" + std::to_string(i), "7", "Ece", "11-A"));
    rows.push_back(ogr("x", "8", "Ali", "9-A"));
    open(rows);
    // The main list narrowed to one row; the history covers the whole file.
    type_keys(pencere->arama_entry, "ece");
    ASSERT_EQ(shown_rows().size(), 12u);
    select({11});
    std::string top = opens_one([&] { pencere->komutlar.ogrenci_gecmisi(); });
    EXPECT_EQ(call({"wm", "title", top}), "Öğrenci Geçmişi: 7");
    std::string tree2 = top + ".tree2";
    EXPECT_EQ(list({tree2, "children", ""}).size(), 12u);
    EXPECT_EQ(call({tree2, "cget", "-height"}), "10");
    EXPECT_EQ(call({tree2, "cget", "-show"}), "headings");
    std::vector<std::string> cols = list({tree2, "cget", "-columns"});
    // The column identifiers are the heading texts themselves, so the loop can use one string both
    // to address a column and to check its heading.
    EXPECT_EQ(cols, std::vector<std::string>(store::BASLIK.begin(), store::BASLIK.end()));
    for (const auto& col : cols) {
        EXPECT_EQ(call({tree2, "heading", col, "-text"}), col);
        EXPECT_EQ(call({tree2, "column", col, "-anchor"}), "center");
    }
    std::string info = call({"pack", "info", tree2});
    EXPECT_NE(info.find("-expand 1 -fill both"), std::string::npos) << info;
    EXPECT_NE(info.find("-padx {10 0} -pady 10"), std::string::npos) << info;
}

TEST_F(History, EmptyNumberNoSelectionAndUnreadableFile) {
    open({ogr("a", "", "İsimsiz", "9-A"),
          {"b", ""},
          {"c"},
          ogr("d", " ", "Boşluk", "9-A"),
          ogr("e", "5", "Ela", "9-B")});
    // Nothing has been selected yet, and the command then opens no window.
    EXPECT_TRUE(opened_by([&] { pencere->komutlar.ogrenci_gecmisi(); }).empty());

    select({0});
    std::string top = opens_one([&] { pencere->komutlar.ogrenci_gecmisi(); });
    EXPECT_EQ(call({"wm", "title", top}), "Öğrenci Geçmişi: ");
    // An empty number is matched like another number: "a" and "b" hold an empty field, "d" holds a
    // blank, and "c" has no number field at all.
    EXPECT_EQ(ids(*this, top + ".tree2"), (std::vector<std::string>{"a", "b"}));

    // A row whose values stop before the name and class gives an empty heading.
    select({2});
    std::string kisa = opens_one([&] { pencere->komutlar.ogrenci_gecmisi(); });
    EXPECT_EQ(call({kisa + ".baslik", "cget", "-text"}), " - ");
    // The selected record "c" has no number field, so the search runs with an empty number. It
    // finds "a" and "b" but not "c" itself.
    EXPECT_EQ(ids(*this, kisa + ".tree2"), (std::vector<std::string>{"a", "b"}));

    select({4});
    write_file(depo->DOSYA_ADI, "\xff\xfe");
    // The bytes just written are not valid UTF-8, so reading the file fails. The window still
    // opens, with its heading from the selected row and an empty list, after one error box.
    std::string bos = opens_one([&] { pencere->komutlar.ogrenci_gecmisi(); });
    EXPECT_EQ(call({bos + ".baslik", "cget", "-text"}), "Ela - 9-B");
    EXPECT_TRUE(list({bos + ".tree2", "children", ""}).empty());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "CSV Okuma Hatası");
}

}  // namespace
}  // namespace rdtest
