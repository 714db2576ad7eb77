// SPDX-License-Identifier: GPL-3.0-or-later
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "store/dosya.h"
#include "support/gui_fixture.h"
#include "ui/main/yazi_tipleri.h"

namespace rdtest {
namespace {

using MainWindow = MainWindowTest;
using Rows = std::vector<std::string>;

int num(const std::string& s) { return std::stoi(s); }

const std::vector<store::Kayit> kayitlar{
    {"1", "12", "Ali Veli", "9-A", "05-03-2024", "GEÇ GELME", "", "UYARI", "1", "", ""},
    {"2", "112", "ALİ Kaya", "9-B", "06-03-2024", "KILIK-KIYAFET", "", "", "", "", ""},
    {"3", "7", "Ayşe Işık", "10-A", "07-03-2024", "DİĞER 12", "", "", "", "", ""},
    {"4", "312"},
    {},
};

TEST_F(MainWindow, LooksAsDesigned) {
    open_with(register_text(kayitlar));
    tk::Interp& t = tcl();
    EXPECT_EQ(t.call({"wm", "title", "."}), "MERZAL v6 (Takvimli Filtre)");
    EXPECT_EQ(t.call({".baslik", "cget", "-text"}), "Rudodedi Kayıtları ve Raporlama");
    // The heading in the program's own bold font, 16 points at 96 dpi.
    EXPECT_EQ(t.call({".baslik", "cget", "-font"}), ui::BASLIK_FONTU);
    EXPECT_EQ(t.call({"font", "actual", ui::BASLIK_FONTU, "-family"}), ui::YAZI_AILESI);
    EXPECT_EQ(t.call({"font", "configure", ui::BASLIK_FONTU, "-size"}), "-21");
    EXPECT_EQ(t.call({"font", "actual", ui::BASLIK_FONTU, "-weight"}), "bold");

    // The filter row, in pack order with side and padding.
    std::vector<Rows> filter_row;
    for (const auto& w : t.items(t.call_obj({"pack", "slaves", ".filtre"}))) {
        std::string cls = t.call({"winfo", "class", w});
        std::string label =
            cls == "TCombobox" || cls == "TEntry" ? cls : t.call({w, "cget", "-text"});
        tk::Obj info = t.call_obj({"pack", "info", w});
        filter_row.push_back({label, t.call({"dict", "get", info, "-side"}),
                              t.call({"dict", "get", info, "-padx"})});
    }
    EXPECT_EQ(filter_row, (std::vector<Rows>{{"Arama Alanı:", "left", "0 5"},
                                             {"TCombobox", "left", "5"},
                                             {"🔍 Anahtar Kelime:", "left", "10 5"},
                                             {"TEntry", "left", "5"},
                                             {"📅 Tarihe Göre Filtrele", "left", "15"},
                                             {"📊 Olay Özeti/Rapor", "left", "15"},
                                             {"📤 Kayıtları Dışa Aktar", "right", "5"},
                                             {"📥 Excel'den İçe Aktar", "right", "5"}}));
    EXPECT_EQ(t.call({pencere->arama_alani_combo, "get"}), "Adı Soyadı");
    EXPECT_EQ(
        t.items(t.call_obj({pencere->arama_alani_combo, "cget", "-values"})),
        (Rows{"Adı Soyadı", "Öğrenci No", "Olay Tipi", "Sınıf", "Açıklama", "İşlem", "Tümü"}));
    EXPECT_EQ(t.call({pencere->arama_alani_combo, "cget", "-state"}), "readonly");
    EXPECT_EQ(t.call({pencere->arama_alani_combo, "cget", "-width"}), "15");
    EXPECT_EQ(t.call({pencere->arama_entry, "cget", "-width"}), "30");

    Rows buttons;
    for (const auto& w : t.items(t.call_obj({"pack", "slaves", ".butonlar"})))
        buttons.push_back(t.call({w, "cget", "-text"}));
    EXPECT_EQ(buttons, (Rows{"➕ Yeni Kayıt Ekle", "📝 Seçili Kaydı Düzenle",
                             "🗑️ Seçili Kaydı Sil", "🔄 Tüm Kayıtları Göster/Yenile"}));

    const std::string& tree = pencere->tree;
    EXPECT_EQ(t.call({tree, "cget", "-show"}), "headings");
    EXPECT_EQ(t.call({tree, "cget", "-selectmode"}), "extended");
    std::vector<Rows> columns;
    std::vector<int> extra;  // a window wider than the columns shares its slack evenly
    Rows names = t.items(t.call_obj({tree, "cget", "-columns"}));
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& c = names[i];
        columns.push_back({c, t.call({tree, "heading", c, "-text"}),
                           t.call({tree, "column", c, "-anchor"}),
                           t.call({tree, "heading", c, "-command"})});
        extra.push_back(num(t.call({tree, "column", c, "-width"})) - ui::GENISLIKLER[i]);
    }
    EXPECT_EQ(columns, (std::vector<Rows>{{"ID", "ID", "center", ""},
                                          {"Öğrenci No", "Öğrenci No", "center", ""},
                                          {"Adı Soyadı", "Adı Soyadı", "center", ""},
                                          {"Sınıf", "Sınıf", "center", ""},
                                          {"Tarih", "Tarih", "center", ""},
                                          {"Olay Tipi", "Olay Tipi", "center", ""},
                                          {"Açıklama", "Açıklama", "center", ""},
                                          {"İşlem", "İşlem", "center", ""},
                                          {"1. Uyarı", "1. Uyarı", "center", ""},
                                          {"2. Uyarı", "2. Uyarı", "center", ""},
                                          {"3. Uyarı", "3. Uyarı", "center", ""}}));
    EXPECT_EQ(ui::GENISLIKLER,
              (std::array<int, 11>{100, 80, 150, 60, 80, 120, 250, 150, 60, 60, 60}));
    // The list has no horizontal scrollbar: the description gives up what
    // the last columns would lose, the other columns keep their widths.
    const int aciklama = extra[6];
    extra.erase(extra.begin() + 6);
    auto [lo, hi] = std::minmax_element(extra.begin(), extra.end());
    EXPECT_GE(*lo, 0);
    EXPECT_LE(*hi - *lo, 1);
    EXPECT_LE(aciklama, *lo);
    EXPECT_GE(ui::GENISLIKLER[6] + aciklama, ui::GENISLIKLER[6] / 2);
    int total = 0;
    for (const auto& c : names) total += num(t.call({tree, "column", c, "-width"}));
    EXPECT_LE(total, num(t.call({"winfo", "width", tree})));
    EXPECT_EQ(t.items(t.call_obj({"pack", "slaves", ".liste"})), (Rows{".liste.kaydirma", tree}));
    EXPECT_EQ(t.call({".liste.kaydirma", "cget", "-orient"}), "vertical");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MainWindow, EveryWidgetOfBothRowsIsInsideTheWindowAtStart) {
    open_with(std::nullopt);
    tk::Interp& t = tcl();
    int root_x = num(t.call({"winfo", "rootx", "."}));
    int root_w = num(t.call({"winfo", "width", "."}));
    int screen = num(t.call({"winfo", "screenwidth", "."}));
    EXPECT_GE(root_w, 1150);
    EXPECT_LE(root_w, screen);
    EXPECT_EQ(t.call({"winfo", "height", "."}), "600");
    for (const char* row : {".filtre", ".butonlar"})
        for (const auto& w : t.items(t.call_obj({"pack", "slaves", row}))) {
            int x = num(t.call({"winfo", "rootx", w}));
            int width = num(t.call({"winfo", "width", w}));
            EXPECT_GE(x, root_x) << w;
            EXPECT_LE(x + width, root_x + root_w) << w;
            EXPECT_GE(width, num(t.call({"winfo", "reqwidth", w}))) << w << " is squeezed";
        }
    EXPECT_EQ(t.call({"wm", "resizable", "."}), "1 1");
}

TEST_F(MainWindow, FirstStartWithoutRegister) {
    open_with(std::nullopt);
    EXPECT_TRUE(shown_rows().empty());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(fs::exists(depo->DOSYA_ADI));
}

TEST_F(MainWindow, ShowsEveryRecordInFileOrder) {
    open_with(register_text(kayitlar));
    auto rows = shown_rows();
    ASSERT_EQ(rows.size(), 5u);
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], kayitlar[i]);
}

TEST_F(MainWindow, KeywordAndSearchField) {
    open_with(register_text(kayitlar));
    type_keys(pencere->arama_entry, "ali");
    EXPECT_EQ(column(0), (Rows{"1", "2"}));

    tcl().call({pencere->arama_entry, "delete", 0, "end"});
    choose_search_field("Öğrenci No");
    EXPECT_EQ(column(0).size(), 5u);
    type_keys(pencere->arama_entry, "12");
    EXPECT_EQ(column(0), (Rows{"1", "2", "4"}));
    choose_search_field("Olay Tipi");  // 12 applied to the incident type at once
    EXPECT_EQ(column(0), (Rows{"3"}));
}

TEST_F(MainWindow, TurkishKeywordTypedWithBlanks) {
    open_with(register_text(kayitlar));
    tk::Interp& t = tcl();
    t.call({pencere->arama_entry, "insert", 0, " IŞIK "});
    key(pencere->arama_entry, "End");
    EXPECT_EQ(column(0), (Rows{"3"}));  // I and ı are one letter: IŞIK finds Işık
    t.call({pencere->arama_entry, "delete", 0, "end"});
    t.call({pencere->arama_entry, "insert", 0, "işık"});
    key(pencere->arama_entry, "Return");
    EXPECT_EQ(column(0), (Rows{"3"}));
    t.call({pencere->arama_entry, "delete", 0, "end"});
    t.call({pencere->arama_entry, "insert", 0, "ALİ"});
    key(pencere->arama_entry, "Return");
    EXPECT_EQ(column(0), (Rows{"1", "2"}));  // ALİ finds Ali as well as ALİ
}

TEST_F(MainWindow, RefreshButtonShowsAllAndKeepsTheKeyword) {
    open_with(register_text(kayitlar));
    tk::Interp& t = tcl();
    type_keys(pencere->arama_entry, "ayze");
    EXPECT_TRUE(column(0).empty());
    t.call({pencere->arama_entry, "delete", 0, "end"});
    t.call({pencere->arama_entry, "insert", 0, "Ayşe"});
    key(pencere->arama_entry, "Left");
    EXPECT_EQ(column(0), (Rows{"3"}));

    // A new record appears on refresh; the keyword stays but is not applied.
    write_file(depo->DOSYA_ADI, register_text({kayitlar[0], kayitlar[2], {"9", "1", "Yeni"}}));
    t.call({".butonlar.yenile", "invoke"});
    EXPECT_EQ(column(0), (Rows{"1", "3", "9"}));
    EXPECT_EQ(t.call({pencere->arama_entry, "get"}), "Ayşe");
    key(pencere->arama_entry, "Right");  // a key that changes nothing applies it again
    EXPECT_EQ(column(0), (Rows{"3"}));
}

TEST_F(MainWindow, EveryRefreshReadsTheFileAnew) {
    open_with(register_text(kayitlar));
    auto refresh_shows = [&](const std::vector<store::Kayit>& want) {
        tcl().call({".butonlar.yenile", "invoke"});
        auto rows = shown_rows();
        EXPECT_EQ(rows.size(), want.size());
        for (std::size_t i = 0; i < rows.size() && i < want.size(); ++i)
            EXPECT_EQ(rows[i], want[i]) << "row " << i;
    };
    auto changed = kayitlar;
    changed[1][2] = "ALİ Kayb";  // same length, one letter differs
    changed[3].push_back("yeni alan");
    write_file(depo->DOSYA_ADI, register_text(changed));
    refresh_shows(changed);

    changed.erase(changed.begin());  // every later row moves up
    write_file(depo->DOSYA_ADI, register_text(changed));
    refresh_shows(changed);

    write_file(depo->DOSYA_ADI, "ID\r\n\xff\r\n");
    refresh_shows({});
    refresh_shows({});
    ASSERT_EQ(boxes.shown.size(), 2u);       // the box again at every refresh
    EXPECT_EQ(boxes.shown[0].rows_then, 0);  // shown over an empty list
    write_file(depo->DOSYA_ADI, register_text(changed));
    refresh_shows(changed);
    fs::remove(depo->DOSYA_ADI);
    refresh_shows({});
    EXPECT_EQ(boxes.shown.size(), 2u);
}

// The list keeps each record's item between refreshes: a new filter only
// detaches and re-attaches, a changed file replaces only the changed rows'
// items, and what shows is what a rebuild of every row would show.
TEST_F(MainWindow, UnchangedRecordsKeepTheirItems) {
    open_with(register_text(kayitlar));
    tk::Interp& t = tcl();
    auto items = [&] { return t.items(t.call_obj({pencere->tree, "children", ""})); };
    const Rows all = items();
    ASSERT_EQ(all.size(), kayitlar.size());
    type_keys(pencere->arama_entry, "ali");
    EXPECT_EQ(items(), (Rows{all[0], all[1]}));
    t.call({pencere->arama_entry, "delete", 0, "end"});
    key(pencere->arama_entry, "BackSpace");
    EXPECT_EQ(items(), all);

    // A row inserted at the start, one changed, one removed at the end.
    auto changed = kayitlar;
    changed.insert(changed.begin(), {"0", "1", "Yeni"});
    changed[3][2] = "Ayşe Işıl";
    changed.pop_back();
    write_file(depo->DOSYA_ADI, register_text(changed));
    t.call({".butonlar.yenile", "invoke"});
    Rows now = items();
    ASSERT_EQ(now.size(), changed.size());
    EXPECT_EQ((Rows{now[1], now[2], now[4]}), (Rows{all[0], all[1], all[3]}));
    for (const auto& gone : {all[2], all[4]}) {
        EXPECT_EQ(std::count(now.begin(), now.end(), gone), 0);
        EXPECT_EQ(t.call({pencere->tree, "exists", gone}), "0");
    }
    for (std::size_t i = 0; i < now.size(); ++i)
        EXPECT_EQ(t.items(t.call_obj({pencere->tree, "item", now[i], "-values"})), changed[i]);
}

TEST_F(MainWindow, RefreshDropsSelectionFocusAndScrollLikeARebuild) {
    std::vector<store::Kayit> many;
    for (int i = 0; i < 300; ++i)
        many.push_back({std::to_string(i), "1", i % 2 ? "Ali" : "Veli", "9-A", "05-03-2024"});
    open_with(register_text(many));
    tk::Interp& t = tcl();
    const std::string& tree = pencere->tree;
    Rows all = t.items(t.call_obj({tree, "children", ""}));
    // A row that the next keyword hides, selected, focused and scrolled to.
    t.call({tree, "selection", "set", all[250]});
    t.call({tree, "focus", all[250]});
    t.call({tree, "see", all[250]});
    t.call({"update"});
    type_keys(pencere->arama_entry, "ali");
    EXPECT_EQ(t.items(t.call_obj({tree, "children", ""})).size(), 150u);
    EXPECT_EQ(t.call({tree, "selection"}), "");
    EXPECT_EQ(t.call({tree, "focus"}), "");
    EXPECT_EQ(t.items(t.call_obj({tree, "yview"}))[0], "0.0");
    // Shown again, the row is still not selected.
    t.call({".butonlar.yenile", "invoke"});
    t.call({"update"});
    EXPECT_EQ(t.items(t.call_obj({tree, "children", ""})), all);
    EXPECT_EQ(t.call({tree, "selection"}), "");
    EXPECT_EQ(t.call({tree, "focus"}), "");
    EXPECT_EQ(t.items(t.call_obj({tree, "yview"}))[0], "0.0");
}

// A keystroke asks Tk for the selection only when a row may have been
// selected since the last update; a selection whose word from Tk still waits
// in the queue of events counts, so none is kept on a hidden row.
TEST_F(MainWindow, KeystrokeDropsASelectionItHasNotYetHeardOf) {
    std::vector<store::Kayit> many;
    for (int i = 0; i < 20; ++i) many.push_back({std::to_string(i), "1", i % 2 ? "Ali" : "Veli"});
    open_with(register_text(many));
    tk::Interp& t = tcl();
    const std::string& tree = pencere->tree;
    const Rows all = t.items(t.call_obj({tree, "children", ""}));
    type_keys(pencere->arama_entry, "v");  // no row selected: nothing to ask
    EXPECT_FALSE(pencere->onbellek->secim_olabilir);
    for (bool heard : {false, true}) {
        SCOPED_TRACE(heard ? "heard" : "still queued");
        tcl().call({pencere->arama_entry, "delete", 0, "end"});
        key(pencere->arama_entry, "BackSpace");
        t.call({tree, "selection", "set", all[2]});  // Veli, hidden by "a"
        if (heard) t.call({"update"});
        // The key's handler, before the event loop has run.
        tcl().call({pencere->arama_entry, "insert", 0, "a"});
        ui::filtrele_komut(*pencere);
        EXPECT_EQ(t.items(t.call_obj({tree, "children", ""})).size(), 10u);
        t.call({".butonlar.yenile", "invoke"});
        EXPECT_EQ(t.call({tree, "selection"}), "");
    }
}

// A keystroke may take an unchanged file signature for unchanged bytes; a
// change written in place within the same second, size kept, still shows.
TEST_F(MainWindow, KeystrokeSeesAChangeThatKeepsTheSize) {
    open_with(register_text(kayitlar));
    key(pencere->arama_entry, "Shift_L");
    auto changed = kayitlar;
    changed[1][2] = "ALİ Kayb";
    {
        std::ofstream out(depo->DOSYA_ADI, std::ios::binary | std::ios::in | std::ios::out);
        out << register_text(changed);
    }
    key(pencere->arama_entry, "Shift_L");
    EXPECT_EQ(column(2)[1], "ALİ Kayb");
}

// The file system stamps times from a coarse clock: a file rewritten in
// place, size kept, within one tick of the read before keeps its times. A
// keystroke right after such a read must still look at the bytes.
TEST_F(MainWindow, KeystrokeSeesAChangeWithinOneTickOfTheReadBefore) {
    open_with(register_text(kayitlar));
    auto in_place = [&](const std::vector<store::Kayit>& rows) {
        std::ofstream out(depo->DOSYA_ADI, std::ios::binary | std::ios::in | std::ios::out);
        out << register_text(rows);
    };
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        auto a = kayitlar, b = kayitlar;
        a[1][2] = "ALİ Kaya";
        b[1][2] = "ALİ Kayb";
        in_place(a);
        if (i % 2) ::usleep(1500);  // the read comes a little after the write
        ui::filtrele_komut(*pencere);
        in_place(b);
        ui::filtrele_komut(*pencere);
        ASSERT_EQ(column(2)[1], "ALİ Kayb");
    }
}

// Work on a large register holds every window busy while it runs.
TEST_F(MainWindow, BusyCursorOnlyForALargeRegister) {
    open_with(register_text(kayitlar));
    tk::Interp& t = tcl();
    t.call({"toplevel", ".form"});
    {
        ui::Mesgul small(t, ui::MESGUL_BAYT - 1);
        EXPECT_EQ(t.call({"tk", "busy", "current"}), "");
    }
    {
        ui::Mesgul large(t, ui::MESGUL_BAYT);
        Rows busy = t.items(t.call_obj({"tk", "busy", "current"}));
        std::sort(busy.begin(), busy.end());
        EXPECT_EQ(busy, (Rows{".", ".form"}));
        EXPECT_EQ(t.call({"tk", "busy", "cget", ".", "-cursor"}), "watch");
    }
    EXPECT_EQ(t.call({"tk", "busy", "current"}), "");
}

// A register large enough for the busy cursor is read beside the window at
// start, and shows what a small one shows; one whose read needs a box gets
// it from the window's own read.
class LargeRegister : public MainWindowTest {
  protected:
    LargeRegister() : esik(ui::MESGUL_BAYT) { ui::MESGUL_BAYT = 0; }
    ~LargeRegister() override { ui::MESGUL_BAYT = esik; }
    void packed_again_and_free() {
        tk::Interp& t = tcl();
        EXPECT_EQ(t.items(t.call_obj({"pack", "slaves", ".liste"})),
                  (Rows{".liste.kaydirma", pencere->tree}));
        EXPECT_EQ(t.call({"tk", "busy", "current"}), "");
    }
    std::uint64_t esik;
};

TEST_F(LargeRegister, ShowsEveryRecordAsASmallOneDoes) {
    open_with(register_text(kayitlar));
    EXPECT_EQ(shown_records(), kayitlar);
    EXPECT_TRUE(boxes.shown.empty());
    packed_again_and_free();
    // The read it made is the list's: an unchanged file is not read again.
    key(pencere->arama_entry, "a");
    EXPECT_EQ(column(0), (Rows{"1", "2", "3"}));
}

TEST_F(LargeRegister, OneThatDoesNotReadShowsTheBox) {
    open_with(std::string("ID,Adı\r\n1,\xd6\xf0renci\r\n"));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "CSV Okuma Hatası");
    EXPECT_TRUE(shown_rows().empty());
    packed_again_and_free();
}

// A register of some tens of thousands of records shows its first rows at
// once and the others a part at a time from the event loop. Whatever
// shows the list meanwhile shows what it would show had the list been full.
class PartByPart : public MainWindowTest {
  protected:
    PartByPart() : bayt(ui::PARCA_BAYT), ilk(ui::ILK_PARCA) {
        ui::PARCA_BAYT = 0;
        ui::ILK_PARCA = 2;
        for (int i = 0; i < 3000; ++i)
            many.push_back({std::to_string(i), std::to_string(i % 97),
                            i % 3 ? "Ali Veli" : "Ayşe Işık", "9-A", "05-03-2024", "GEÇ GELME", "",
                            "", "", "", ""});
    }
    ~PartByPart() override { ui::PARCA_BAYT = bayt, ui::ILK_PARCA = ilk; }
    void until_full() {
        while (pencere->onbellek->dolum) Tcl_DoOneEvent(TCL_ALL_EVENTS);
        tcl().call({"update"});
    }
    // A key pressed and released in widget while the list still fills: the
    // window's events run, no timer does.
    void press_meanwhile(const std::string& widget, std::string_view keysym, int state = 0) {
        tk::Interp& t = tcl();
        t.call({"focus", "-force", widget});
        while (Tcl_DoOneEvent(TCL_WINDOW_EVENTS | TCL_IDLE_EVENTS | TCL_DONT_WAIT)) {
        }
        ASSERT_TRUE(pencere->onbellek->dolum);
        for (const char* ev : {"<KeyPress>", "<KeyRelease>"})
            t.call({"event", "generate", widget, ev, "-keysym", keysym, "-state", state});
    }
    std::vector<store::Kayit> with_name(std::string_view part) {
        std::vector<store::Kayit> out;
        for (const auto& k : many)
            if (k[2].find(part) != std::string::npos) out.push_back(k);
        return out;
    }
    std::uint64_t bayt;
    std::size_t ilk;
    std::vector<store::Kayit> many;
};

TEST_F(PartByPart, ShowsTheFirstRowsAtOnceAndTheRestFromTheEventLoop) {
    open_with(register_text(many), false);
    EXPECT_EQ(shown_records(), std::vector<store::Kayit>(many.begin(), many.begin() + 2));
    until_full();
    EXPECT_EQ(shown_records(), many);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(tcl().call({pencere->tree, "selection"}), "");
}

TEST_F(PartByPart, AKeywordMeanwhileShowsItsRowsAndTheFillingEnds) {
    open_with(register_text(many), false);
    press_meanwhile(pencere->arama_entry, "y");
    EXPECT_EQ(shown_records(), with_name("Ayşe"));
    until_full();
    EXPECT_EQ(shown_records(), with_name("Ayşe"));
    tcl().call({pencere->arama_entry, "delete", 0, "end"});
    key(pencere->arama_entry, "BackSpace");
    EXPECT_EQ(shown_records(), many);
}

TEST_F(PartByPart, EveryRowMeansEveryRecordMeanwhile) {
    open_with(register_text(many), false);
    press_meanwhile(pencere->tree, "a", 4);  // Ctrl+A
    EXPECT_EQ(pencere->secili_kayitlar(), many);
}

TEST_F(PartByPart, ASaveMeanwhileShowsTheWholeRegister) {
    open_with(register_text(many), false);
    // The second record and the last, by their rows in the list's read.
    ASSERT_EQ(
        ui::satirlari_yaz({tcl(), pencere->tree, *depo, *pencere->onbellek},
                          {{1, 1, {}}, {many.size() - 1, 1, {}}}, false, store::Degisiklik::toplu),
        ui::SatirKaydi::yazildi);
    std::vector<store::Kayit> left(many.begin(), many.end());
    left.erase(left.end() - 1);
    left.erase(left.begin() + 1);
    EXPECT_EQ(shown_records(), left);
    until_full();
    EXPECT_EQ(shown_records(), left);
    EXPECT_EQ(read_file(depo->DOSYA_ADI), register_text(left));
}

TEST_F(PartByPart, AWindowClosedMeanwhileEndsTheFilling) {
    std::vector<std::string> failures;
    tcl().on_failure([&](std::string_view m) { failures.emplace_back(m); });
    open_with(register_text(many), false);
    tcl().call({"destroy", ".liste"});
    pencere.reset();
    tcl().call({"after", 50});
    tcl().call({"update"});
    tcl().on_failure({});
    EXPECT_TRUE(failures.empty());
}

TEST_F(MainWindow, NoRowIsSelectedAfterARefresh) {
    open_with(register_text(kayitlar));
    tk::Interp& t = tcl();
    t.call({pencere->tree, "selection", "set", t.call_obj({pencere->tree, "children", ""})});
    ASSERT_FALSE(t.call({pencere->tree, "selection"}).empty());
    key(pencere->arama_entry, "Shift_L");
    EXPECT_EQ(t.call({pencere->tree, "selection"}), "");
}

TEST_F(MainWindow, UnreadableRegisterShowsTheBoxThenWorks) {
    const std::string latin5 = "ID,Adı\r\n1,\xd6\xf0renci\r\n";
    open_with(latin5);
    ASSERT_EQ(boxes.shown.size(), 1u);
    const Kutu& box = boxes.shown[0];
    EXPECT_EQ(box.title, "CSV Okuma Hatası");
    EXPECT_EQ(box.icon, "error");
    EXPECT_EQ(box.parent, ".");
    EXPECT_EQ(box.log_then, "");
    EXPECT_TRUE(shown_rows().empty());
    std::string log = read_file("hata_log.txt");
    EXPECT_EQ(log.rfind("[CSV OKUMA HATASI] ", 0), 0u);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);

    // Every refresh shows it again; the register is never touched.
    key(pencere->arama_entry, "a");
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(read_file(depo->DOSYA_ADI), latin5);
}

TEST_F(MainWindow, TclSyntaxAndEmojiShownAndWrittenBackUnchanged) {
    const std::vector<store::Kayit> hostile{
        {"[exec touch /tmp/rd-main-x]", "$env(HOME)", "{", "\\", "05-03-2024", "%s%n",
         "satır 1\nsatır 2 😀👍🏽", "🗑️", "1", "", ""},
        {"}", "\"", "a,b", " ", "", "$HOME;rm -rf ~", "'; DROP", "\t", "", "1", ""}};
    const std::string content = register_text(hostile);
    open_with(content);
    // Drawn on one line each; the rows stand for the texts as they are.
    auto drawn_rows = shown_rows();
    ASSERT_EQ(drawn_rows.size(), 2u);
    EXPECT_EQ(drawn_rows[0], drawn(hostile[0]));
    EXPECT_EQ(drawn_rows[0][6], "satır 1 ⏎ satır 2 😀👍🏽");
    EXPECT_EQ(drawn_rows[1][7], " ⇥ ");
    auto rows = shown_records();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], hostile[0]);
    EXPECT_EQ(rows[1], hostile[1]);
    EXPECT_FALSE(fs::exists("/tmp/rd-main-x"));

    // Screen to file: the shown values written back give the same bytes.
    ASSERT_TRUE(depo->tum_verileri_yaz({rows[0], rows[1]}));
    EXPECT_EQ(read_file(depo->DOSYA_ADI), content);

    // Typed emoji reach the filter intact.
    tcl().call({pencere->arama_entry, "insert", 0, "😀👍🏽"});
    choose_search_field("Olay Tipi");
    EXPECT_TRUE(column(0).empty());
    tcl().call({pencere->arama_entry, "delete", 0, "end"});
    tcl().call({pencere->arama_entry, "insert", 0, "%S%N"});
    key(pencere->arama_entry, "End");
    EXPECT_EQ(column(0), (Rows{"[exec touch /tmp/rd-main-x]"}));
}

TEST_F(MainWindow, ButtonsCallTheirCommands) {
    open_with(std::nullopt);
    Rows called;
    auto rec = [&](std::string name) { return [&called, name] { called.push_back(name); }; };
    pencere->komutlar =
        ui::Komutlar{rec("tarih"),   rec("rapor"), rec("disa"), rec("ice"), rec("yeni"),
                     rec("duzenle"), rec("sil"),   {},          {},         {}};
    for (const char* b : {".filtre.tarih", ".filtre.rapor", ".filtre.disa", ".filtre.ice",
                          ".butonlar.yeni", ".butonlar.duzenle", ".butonlar.sil"})
        tcl().call({b, "invoke"});
    EXPECT_EQ(called, (Rows{"tarih", "rapor", "disa", "ice", "yeni", "duzenle", "sil"}));
}

}  // namespace
}  // namespace rdtest
