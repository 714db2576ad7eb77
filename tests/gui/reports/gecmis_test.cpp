// SPDX-License-Identifier: GPL-3.0-or-later
// The student history as it reads: widths, scrollbar, count, date order,
// and a row opened in the edit window.
#include "ui/reports/gecmis.h"

#include "report_helpers.h"
#include "store/dosya.h"
#include "ui/forms/form.h"
#include "ui/forms/formlar.h"

namespace rdtest {
namespace {

using Strings = std::vector<std::string>;

store::Kayit ogr(std::string id, std::string no, std::string tarih, std::string aciklama = "") {
    return {std::move(id),
            std::move(no),
            "Gökhan Şimşekoğlu",
            "11-B",
            std::move(tarih),
            "KILIK-KIYAFET",
            std::move(aciklama),
            "VELİYE BİLGİ",
            "1",
            "",
            ""};
}

class HistoryReads : public ReportsTest {
  protected:
    void open_history_of(const std::vector<store::Kayit>& rows, std::size_t main_row) {
        open(rows);
        ui::AnaPencere& p = *pencere;
        p.komutlar.duzenle = [&p] { forms::kayit_duzenle_penceresi(p); };
        select({main_row});
        top = opens_one([&] { pencere->komutlar.ogrenci_gecmisi(); });
        tree2 = top + ".tree2";
    }
    Strings ids() {
        Strings out;
        for (const auto& item : list({tree2, "children", ""}))
            out.push_back(list({tree2, "item", item, "-values"}).at(0));
        return out;
    }
    int num(std::initializer_list<tk::Word> w) { return std::stoi(call(w)); }
    int measure(const char* font, std::string_view text) {
        return num({"font", "measure", font, "-displayof", tree2, text});
    }
    std::string item(std::size_t i) { return list({tree2, "children", ""}).at(i); }
    std::string edit_window() {
        for (const auto& w : toplevels())
            if (w.rfind(".duzenle", 0) == 0) return w;
        return {};
    }

    std::string top, tree2;
};

// 30 records of one student in no order of date, some without a readable
// one, among others' records.
std::vector<store::Kayit> thirty() {
    std::vector<store::Kayit> rows;
    rows.push_back(ogr("x0", "99", "01-01-2020"));
    for (int i = 0; i < 30; ++i) {
        const int gun = (i * 7) % 28 + 1;
        std::string tarih = (gun < 10 ? "0" : "") + std::to_string(gun) + "-0" +
                            std::to_string(i % 9 + 1) + "-" + std::to_string(2023 + i % 2);
        if (i == 4) tarih = "";
        if (i == 11) tarih = "2024-03-15";
        if (i == 20) tarih = "31-02-2024";
        rows.push_back(ogr("k" + std::to_string(i), "1453", tarih,
                           i == 3 ? "Ders boyunca telefonla oynadı, uyarılara rağmen bırakmadı; "
                                    "velisi okula çağrıldı ve durum tutanağa geçirildi."
                                  : "Okul kıyafeti yerine eşofman giydi."));
    }
    rows.push_back(ogr("x1", "99", "01-01-2020"));
    return rows;
}

TEST_F(HistoryReads, ColumnsScrollbarCountAndDateOrder) {
    const std::vector<store::Kayit> rows = thirty();
    open_history_of(rows, 1);
    EXPECT_EQ(call({top + ".sayi", "cget", "-text"}), "30 kayıt");
    EXPECT_EQ(list({"pack", "slaves", top}),
              (Strings{top + ".baslik", top + ".sayi", top + ".pdf", top + ".kaydirma", tree2}));

    // Oldest first by the calendar; unreadable dates last, in file order.
    Strings want;
    std::vector<std::pair<store::Tarih, std::string>> dated;
    for (const auto& r : rows)
        if (r[1] == "1453")
            if (auto t = store::tarih_parse(r[4])) dated.push_back({*t, r[0]});
    std::stable_sort(dated.begin(), dated.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& d : dated) want.push_back(d.second);
    for (const char* k : {"k4", "k11", "k20"}) want.push_back(k);
    EXPECT_EQ(ids(), want);

    // The scrollbar scrolls the list, and the list reports its view.
    const std::string bar = top + ".kaydirma";
    EXPECT_EQ(call({"winfo", "class", bar}), "TScrollbar");
    EXPECT_EQ(call({"winfo", "ismapped", bar}), "1");
    EXPECT_EQ(list({bar, "cget", "-command"}), (Strings{tree2, "yview"}));
    EXPECT_EQ(list({tree2, "cget", "-yscrollcommand"}), (Strings{bar, "set"}));
    Strings view = list({bar, "get"});
    EXPECT_EQ(std::stod(view.at(0)), 0.0);
    EXPECT_LT(std::stod(view.at(1)), 0.5);  // 10 rows of 30 shown

    // Every column as wide as its heading and its texts need; the
    // description takes the rest of the window, which lies on the screen.
    int total = 0;
    for (std::size_t i = 0; i < store::BASLIK.size(); ++i) {
        std::string_view c = store::BASLIK[i];
        const int w = num({tree2, "column", c, "-width"});
        total += w;
        int need = measure("TkHeadingFont", c);
        for (const auto& it : list({tree2, "children", ""}))
            need = std::max(need, measure("TkDefaultFont", call({tree2, "set", it, c})));
        if (i == store::kolon::ACIKLAMA)
            EXPECT_EQ(call({tree2, "column", c, "-stretch"}), "1");
        else
            EXPECT_EQ(call({tree2, "column", c, "-stretch"}), "0") << c;
        EXPECT_GE(w, need) << c;
        EXPECT_LE(w, need + 20) << c;  // no wider than its texts
    }
    EXPECT_LE(total, num({"winfo", "width", tree2}));
    EXPECT_LE(num({"winfo", "rootx", top}) + num({"winfo", "width", top}),
              num({"winfo", "screenwidth", top}));
}

TEST(HistoryWidths, TheDescriptionGivesWayFirst) {
    using reports::sutun_genislikleri;
    // All fit: each its need.
    EXPECT_EQ(sutun_genislikleri({50, 80, 300, 40}, 600, 2, 100),
              (std::vector<int>{50, 80, 300, 40}));
    // The description takes what the others leave.
    EXPECT_EQ(sutun_genislikleri({50, 80, 900, 40}, 600, 2, 100),
              (std::vector<int>{50, 80, 430, 40}));
    // Not below its least; the widest others give up the rest alike.
    EXPECT_EQ(sutun_genislikleri({50, 400, 900, 300}, 600, 2, 100),
              (std::vector<int>{50, 225, 100, 225}));
    // A description shorter than its least keeps its own need.
    EXPECT_EQ(sutun_genislikleri({50, 700, 30, 40}, 600, 2, 100),
              (std::vector<int>{50, 480, 30, 40}));
}

TEST_F(HistoryReads, DoubleClickOrEnterEditsThatRowsRecordAndTheHistoryShowsTheSave) {
    const std::vector<store::Kayit> rows = thirty();
    open_history_of(rows, 1);
    // The main list narrowed to someone else: the row is shown to be edited.
    type_keys(pencere->arama_entry, "zzz");
    ASSERT_TRUE(shown_rows().empty());

    // Double-click on the fourth row.
    call({tree2, "see", item(3)});
    call({"update"});
    Strings bbox = list({tree2, "bbox", item(3)});
    const std::string id = ids().at(3);
    const int x = std::stoi(bbox.at(0)) + 5, y = std::stoi(bbox.at(1)) + 3;
    for (int t : {50000, 50100}) {
        call({"event", "generate", tree2, "<ButtonPress-1>", "-x", x, "-y", y, "-time", t});
        call({"event", "generate", tree2, "<ButtonRelease-1>", "-x", x, "-y", y, "-state", 256,
              "-time", t + 10});
    }
    call({"update"});
    std::string edit = edit_window();
    ASSERT_FALSE(edit.empty());
    // The edit window holds that record; the main list shows it selected.
    EXPECT_EQ(
        call({edit + std::string(forms::yol::aciklama), "get", "1.0", "end-1c"}),
        std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r[0] == id; })->at(6));
    EXPECT_EQ(pencere->ilk_secili_kayit()->at(0), id);
    EXPECT_EQ(call({pencere->arama_entry, "get"}), "");

    // The save shows in the history at once: the date stays, the text changes.
    call({edit + std::string(forms::yol::aciklama), "delete", "1.0", "end"});
    call({edit + std::string(forms::yol::aciklama), "insert", "1.0", "Düzeltildi."});
    invoke(edit + std::string(forms::yol::kaydet));
    ASSERT_TRUE(edit_window().empty());
    EXPECT_EQ(call({tree2, "set", item(3), "Açıklama"}), "Düzeltildi.");
    EXPECT_EQ(ids().at(3), id);
    EXPECT_EQ(call({top + ".sayi", "cget", "-text"}), "30 kayıt");

    // Enter on the focused row.
    call({"focus", "-force", tree2});
    call({"update"});
    call({tree2, "focus", item(0)});
    call({tree2, "selection", "set", item(0)});
    call({"event", "generate", tree2, "<KeyPress>", "-keysym", "Return"});
    call({"update"});
    edit = edit_window();
    ASSERT_FALSE(edit.empty());
    EXPECT_EQ(pencere->ilk_secili_kayit()->at(0), ids().at(0));
    call({"destroy", edit});
    call({"update"});
}

TEST_F(HistoryReads, ARowChangedSinceTheHistoryOpenedIsNotEdited) {
    std::vector<store::Kayit> rows = thirty();
    open_history_of(rows, 1);
    const std::string id = ids().at(0);
    // Another window changes that record in the file.
    for (auto& r : rows)
        if (r[0] == id) r[6] = "Başka bir pencerede değişti.";
    write_file(depo->DOSYA_ADI, register_text(rows));
    boxes.shown.clear();
    call({"focus", "-force", tree2});
    call({"update"});
    call({tree2, "focus", item(0)});
    call({"event", "generate", tree2, "<KeyPress>", "-keysym", "Return"});
    call({"update"});
    // Not edited as the history showed it: the box says so and the
    // history shows the file anew.
    EXPECT_TRUE(edit_window().empty());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Kayıt Değişmiş");
    EXPECT_EQ(call({tree2, "set", item(0), "Açıklama"}), "Başka bir pencerede değişti.");
    // Then it opens as it now is.
    call({tree2, "focus", item(0)});
    call({"event", "generate", tree2, "<KeyPress>", "-keysym", "Return"});
    call({"update"});
    std::string edit = edit_window();
    ASSERT_FALSE(edit.empty());
    EXPECT_EQ(call({edit + std::string(forms::yol::aciklama), "get", "1.0", "end-1c"}),
              "Başka bir pencerede değişti.");
    call({"destroy", edit});
    call({"update"});

    // A record gone: the box says so and the history shows the file anew.
    const std::string gone = ids().at(1);
    std::vector<store::Kayit> kalan;
    for (const auto& r : rows)
        if (r[0] != gone) kalan.push_back(r);
    write_file(depo->DOSYA_ADI, register_text(kalan));
    boxes.shown.clear();
    call({"focus", "-force", tree2});
    call({"update"});
    call({tree2, "focus", item(1)});
    call({"event", "generate", tree2, "<KeyPress>", "-keysym", "Return"});
    call({"update"});
    EXPECT_TRUE(edit_window().empty());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Kayıt Değişmiş");
    EXPECT_EQ(call({top + ".sayi", "cget", "-text"}), "29 kayıt");
    const Strings now = ids();
    EXPECT_EQ(std::count(now.begin(), now.end(), gone), 0);
}

}  // namespace
}  // namespace rdtest
