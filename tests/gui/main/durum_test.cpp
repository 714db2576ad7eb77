// SPDX-License-Identifier: GPL-3.0-or-later
// The status line under the list, F5, the search fields and Tab in the
// real main window.
#include "ui/main/durum.h"

#include <string>
#include <vector>

#include "store/tarih.h"
#include "support/gui_fixture.h"
#include "ui/filter/tarih_filtre.h"

namespace rdtest {
namespace {

using Rows = std::vector<std::string>;

class StatusLine : public MainWindowTest {
  protected:
    void SetUp() override {
        std::vector<store::Kayit> rows{
            {"1", "12", "Ali Şahin", "9-A", "05-03-2024", "GEÇ GELME", "derse geç", "UYARI"},
            {"2", "112", "ALİ Kaya", "9-B", "06-09-2024", "KAVGA", "itişme", "VELİ ÇAĞRISI"},
            {"3", "7", "Ayşe Işık", "10-A", "07-01-2025", "DİĞER", "telefon", ""},
            {"4", "312"},
            {},
        };
        open_with(register_text(rows));
    }
    std::string text() { return tcl().call({".durum.metin", "cget", "-text"}); }
    bool button_shown() { return tcl().call({"winfo", "ismapped", ".durum.kaldir"}) == "1"; }
    void keyword(std::string_view k) {
        tcl().call({pencere->arama_entry, "delete", 0, "end"});
        tcl().call({pencere->arama_entry, "insert", 0, k});
        key(pencere->arama_entry, "End");
    }
    // The date filter window, as the user fills it: it empties the keyword
    // and applies the range.
    void date_range(const char* from, const char* to) {
        pencere->komutlar.tarih_filtre = [this] { filter::tarih_filtre_penceresi(*pencere); };
        tcl().call({".filtre.tarih", "invoke"});
        const std::string top = tcl().call({"grab", "current"});
        ASSERT_FALSE(top.empty());
        tcl().call({top + ".baslangic_entry", "insert", 0, from});
        tcl().call({top + ".bitis_entry", "insert", 0, to});
        tcl().call({top + ".buton_cercevesi.uygula", "invoke"});
        tcl().call({"update"});
        ASSERT_EQ(tcl().call({"winfo", "exists", top}), "0");
    }
};

TEST_F(StatusLine, SaysWhatTheListShowsAndByWhichFilter) {
    EXPECT_EQ(text(), "5 / 5 kayıt");
    EXPECT_FALSE(button_shown());
    EXPECT_EQ(tcl().call({"pack", "info", ".durum"}).find("-side bottom") != std::string::npos,
              true);

    const std::string height = tcl().call({"winfo", "height", pencere->tree});
    keyword("  ali ");
    EXPECT_EQ(column(0), (Rows{"1", "2"}));
    EXPECT_EQ(text(), "2 / 5 kayıt  ·  Anahtar: ali (Adı Soyadı)");
    EXPECT_TRUE(button_shown());
    // The button never resizes the list (Tk would lay out every row again).
    EXPECT_EQ(tcl().call({"winfo", "height", pencere->tree}), height);

    choose_search_field("İşlem");
    EXPECT_EQ(text(), "0 / 5 kayıt  ·  Anahtar: ali (İşlem)");

    date_range("01-09-2024", "21-12-2026");
    EXPECT_EQ(column(0), (Rows{"2", "3", "4", ""}));  // records without a date pass
    EXPECT_EQ(text(), "4 / 5 kayıt  ·  Tarih: 01-09-2024 – 21-12-2026");
    EXPECT_TRUE(button_shown());
    date_range("", "31-12-2024");
    EXPECT_EQ(text(), "4 / 5 kayıt  ·  Tarih: – 31-12-2024");

    // Both at once, as a caller that passes a keyword and a range shows them.
    ui::verileri_guncelle(*pencere, "veli", "Tümü", store::tarih_parse("01-09-2024"), std::nullopt);
    tcl().call({"update"});
    EXPECT_EQ(column(0), (Rows{"2"}));
    EXPECT_EQ(text(), "1 / 5 kayıt  ·  Anahtar: veli (Tümü)  ·  Tarih: 01-09-2024 –");

    // A range that matches nothing still says so.
    ui::verileri_guncelle(*pencere, "zzz", "Adı Soyadı", store::tarih_parse("01-01-2030"),
                          std::nullopt);
    tcl().call({"update"});
    EXPECT_TRUE(column(0).empty());
    EXPECT_EQ(text(), "0 / 5 kayıt  ·  Anahtar: zzz (Adı Soyadı)  ·  Tarih: 01-01-2030 –");

    tcl().call({pencere->arama_entry, "insert", 0, "zzz"});
    tcl().call({".durum.kaldir", "invoke"});
    tcl().call({"update"});
    EXPECT_EQ(column(0).size(), 5u);
    EXPECT_EQ(tcl().call({pencere->arama_entry, "get"}), "");
    EXPECT_EQ(text(), "5 / 5 kayıt");
    EXPECT_FALSE(button_shown());
}

TEST_F(StatusLine, EveryRefreshUpdatesIt) {
    keyword("ayse");  // typed without Turkish letters
    EXPECT_EQ(column(0), (Rows{"3"}));
    EXPECT_EQ(text(), "1 / 5 kayıt  ·  Anahtar: ayse (Adı Soyadı)");
    // The refresh button shows every record and keeps the entry's text;
    // the line says what the list shows.
    tcl().call({".butonlar.yenile", "invoke"});
    tcl().call({"update"});
    EXPECT_EQ(text(), "5 / 5 kayıt");
    EXPECT_FALSE(button_shown());
    // A record added outside shows at the next refresh, and in the count.
    std::string content = read_file(depo->DOSYA_ADI);
    write_file(depo->DOSYA_ADI, content + "6,1,Yeni,,,,,,,,\r\n");
    tcl().call({".butonlar.yenile", "invoke"});
    tcl().call({"update"});
    EXPECT_EQ(text(), "6 / 6 kayıt");
}

TEST_F(StatusLine, F5AnywhereRefreshesAndItsReleaseDoesNotFilter) {
    keyword("ali");
    EXPECT_EQ(column(0).size(), 2u);
    key(pencere->arama_entry, "F5");
    EXPECT_EQ(column(0).size(), 5u);
    EXPECT_EQ(tcl().call({pencere->arama_entry, "get"}), "ali");
    EXPECT_EQ(text(), "5 / 5 kayıt");

    for (const char* w : {".filtre.alan", ".butonlar.yeni", ".filtre.rapor", "."}) {
        keyword("ali");
        ASSERT_EQ(column(0).size(), 2u);
        key(w, "F5");
        EXPECT_EQ(column(0).size(), 5u) << w;
        EXPECT_EQ(text(), "5 / 5 kayıt") << w;
    }
    // Other keys in the entry still apply the keyword.
    key(pencere->arama_entry, "Left");
    EXPECT_EQ(column(0).size(), 2u);
}

TEST_F(StatusLine, CountsInTurkishGrouping) {
    const std::pair<std::size_t, const char*> cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1.000"},
        {30000, "30.000"},
        {100000, "100.000"},
        {1234567, "1.234.567"},
    };
    for (const auto& [n, s] : cases) EXPECT_EQ(ui::binlik(n), s);
    EXPECT_EQ(ui::durum_metni(ui::ListeFiltresi::hepsi(), 30000, 30000), "30.000 / 30.000 kayıt");
    // A long keyword is cut, a line break shown as in the list.
    EXPECT_EQ(ui::durum_metni(ui::ListeFiltresi(std::string(50, 'x'), "Sınıf", {}, {}), 0, 1),
              "0 / 1 kayıt  ·  Anahtar: " + std::string(39, 'x') + "… (Sınıf)");
    EXPECT_EQ(ui::durum_metni(ui::ListeFiltresi("a\nb", "Tümü", {}, {}), 0, 1),
              "0 / 1 kayıt  ·  Anahtar: a ⏎ b (Tümü)");
}

TEST_F(StatusLine, NewSearchFieldsFromTheBox) {
    struct Case {
        const char* field;
        const char* keyword;
        Rows ids;
    } cases[] = {
        {"Sınıf", "9-", {"1", "2"}},    {"Açıklama", "gec", {"1"}},      {"İşlem", "cagri", {"2"}},
        {"Tümü", "telefon", {"3"}},     {"Tümü", "12", {"1", "2", "4"}}, {"Tümü", "sahin", {"1"}},
        {"Adı Soyadı", "SAHIN", {"1"}}, {"Adı Soyadı", "isik", {"3"}},   {"Adı Soyadı", "ışın", {}},
    };
    for (const auto& c : cases) {
        choose_search_field(c.field);
        keyword(c.keyword);
        EXPECT_EQ(column(0), c.ids) << c.field << " / " << c.keyword;
    }
}

// Tab goes through the window's controls as they are seen, left to right
// and row by row.
TEST_F(StatusLine, TabGoesLeftToRight) {
    keyword("ali");  // the status line's button shows
    std::vector<std::string> order;
    std::string w = pencere->arama_alani_combo;
    tcl().call({"focus", "-force", w});
    for (int i = 0; i < 14 && (order.empty() || w != order.front()); ++i) {
        order.push_back(w);
        w = tcl().call({"tk_focusNext", w});
    }
    EXPECT_EQ(order, (Rows{".filtre.alan", ".filtre.anahtar", ".filtre.tarih", ".filtre.rapor",
                           ".filtre.ice", ".filtre.disa", ".butonlar.yeni", ".butonlar.duzenle",
                           ".butonlar.sil", ".butonlar.yenile", ".liste.tree", ".durum.kaldir"}));
}

}  // namespace
}  // namespace rdtest
