// SPDX-License-Identifier: GPL-3.0-or-later
// Every window of the program on the screen it runs on (the test runs at
// 1280x1024, 1366x768 and 1920x1080): each toplevel wholly on the screen,
// each widget wholly inside its toplevel and given the room it asks for,
// and no text wider than its widget.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/uygulama.h"
#include "io/ice_aktarma.h"
#include "support/gui_fixture.h"
#include "ui/forms/form.h"
#include "ui/io/eslestirme.h"
#include "ui/main/yazi_tipleri.h"

namespace rdtest {
namespace {

using Strings = std::vector<std::string>;

store::Kayit kayit(std::string no, std::string ad, std::string tarih, std::string tip,
                   std::string aciklama, std::string islem) {
    return {"3f2a6c1e-8b4d-4e2a-9c1f-5d6e7f8a9b0c",
            std::move(no),
            std::move(ad),
            "12-B",
            std::move(tarih),
            std::move(tip),
            std::move(aciklama),
            std::move(islem),
            "1",
            "1",
            ""};
}

class Fit : public MainWindowTest {
  protected:
    void SetUp() override {
        open_with(register_text({
            kayit("1453", "ÖZDEMİR Şükrü Çağlar", "14-05-2024", "KILIK-KIYAFET",
                  "Okul kıyafeti\nyerine eşofman giydi.", "VELİYE BİLGİ"),
            kayit("1453", "ÖZDEMİR Şükrü Çağlar", "28-11-2024", "DERS ARAÇ-GEREÇ",
                  "Ders araçlarını getirmedi.", "UYARI"),
            kayit("2210", "İLKNUR Ağaoğlu", "05-12-2024", "Sınıfta izinsiz telefon kullanımı",
                  "Uzun bir açıklama: ders boyunca telefonla oynadı, uyarılara rağmen bırakmadı.",
                  "RUDODEDI KURULU"),
        }));
        app::komutlari_bagla(*pencere);
        tcl().call({"update"});
    }

    int num(std::initializer_list<tk::Word> w) { return std::stoi(tcl().call(w)); }
    struct Box {
        int x, y, w, h;
    };
    Box box(const std::string& w) {
        return {num({"winfo", "rootx", w}), num({"winfo", "rooty", w}), num({"winfo", "width", w}),
                num({"winfo", "height", w})};
    }
    static bool inside(const Box& in, const Box& out) {
        return in.x >= out.x && in.y >= out.y && in.x + in.w <= out.x + out.w &&
               in.y + in.h <= out.y + out.h;
    }

    std::string font_of(const std::string& w) {
        const std::string cls = tcl().call({"winfo", "class", w});
        std::string f = cls == "TLabel" ? tcl().call({w, "cget", "-font"}) : "";
        if (f.empty()) f = tcl().call({"ttk::style", "lookup", cls, "-font"});
        return f.empty() ? "TkDefaultFont" : f;
    }
    int measure(const std::string& font, const std::string& w, std::string_view text) {
        return num({"font", "measure", font, "-displayof", w, text});
    }

    // Checks one toplevel and everything in it; returns how many widgets it saw.
    int check(const std::string& top) {
        tcl().call({"update"});
        SCOPED_TRACE(top + " \"" + tcl().call({"wm", "title", top}) + "\"");
        const Box screen{0, 0, num({"winfo", "screenwidth", top}),
                         num({"winfo", "screenheight", top})};
        const Box t = box(top);
        EXPECT_TRUE(inside(t, screen)) << t.x << "," << t.y << " " << t.w << "x" << t.h;
        int seen = 0;
        std::function<void(const std::string&)> walk = [&](const std::string& w) {
            for (const auto& c : tcl().items(tcl().call_obj({"winfo", "children", w}))) {
                if (tcl().call({"winfo", "toplevel", c}) != top) continue;  // e.g. a popdown
                if (tcl().call({"winfo", "ismapped", c}) != "1") continue;
                ++seen;
                check_widget(t, c);
                walk(c);
            }
        };
        walk(top);
        return seen;
    }

    void check_widget(const Box& top, const std::string& w) {
        SCOPED_TRACE(w);
        const Box b = box(w);
        EXPECT_TRUE(inside(b, top)) << b.x << "," << b.y << " " << b.w << "x" << b.h;
        const std::string cls = tcl().call({"winfo", "class", w});
        // A widget squeezed below what it asks for cuts its content.
        if (cls != "Treeview" && cls != "Canvas" && cls != "Text" && cls != "TScrollbar" &&
            w != ".liste") {
            EXPECT_GE(b.w, num({"winfo", "reqwidth", w})) << cls;
            EXPECT_GE(b.h, num({"winfo", "reqheight", w})) << cls;
        }
        if (cls == "TLabel" || cls == "TButton" || cls == "TCheckbutton") {
            std::string text = tcl().call({w, "cget", "-text"});
            // A wrapped label's lines are each narrower than its wrap length.
            std::string wrap = cls == "TLabel" ? tcl().call({w, "cget", "-wraplength"}) : "";
            bool wraps = !wrap.empty() && std::stoi(wrap) > 0;
            if (!wraps) {
                EXPECT_LE(measure(font_of(w), w, text), b.w) << text;
            }
        }
        if (cls == "Treeview") check_columns(w);
    }

    // Headings in the heading font, cells in the list's font, each within
    // its column.
    void check_columns(const std::string& tree) {
        Strings columns = tcl().items(tcl().call_obj({tree, "cget", "-columns"}));
        Strings items = tcl().items(tcl().call_obj({tree, "children", ""}));
        // Every column within the list: it has no horizontal scrollbar.
        int total = 0;
        for (const auto& c : columns) total += num({tree, "column", c, "-width"});
        EXPECT_LE(total, num({"winfo", "width", tree}));
        for (std::size_t i = 0; i < columns.size(); ++i) {
            int width = num({tree, "column", columns[i], "-width"});
            std::string heading = tcl().call({tree, "heading", columns[i], "-text"});
            EXPECT_LE(measure("TkHeadingFont", tree, heading) + 4, width) << heading;
            // The dates must show whole; other texts may be longer than the
            // column the user can widen.
            if (columns[i] != "Tarih") continue;
            for (const auto& item : items) {
                std::string date = tcl().call({tree, "set", item, columns[i]});
                EXPECT_LE(measure("TkDefaultFont", tree, date) + 4, width) << date;
            }
        }
    }

    Strings toplevels() {
        Strings out;
        for (const auto& w : tcl().items(tcl().call_obj({"winfo", "children", "."})))
            if (tcl().call({"winfo", "class", w}) == "Toplevel") out.push_back(w);
        return out;
    }
    std::string opens(const std::function<void()>& fn) {
        Strings before = toplevels();
        fn();
        tcl().call({"update"});
        for (const auto& w : toplevels())
            if (std::find(before.begin(), before.end(), w) == before.end()) return w;
        ADD_FAILURE() << "no window opened";
        return ".";
    }
    void select_first() {
        Strings items = tcl().items(tcl().call_obj({pencere->tree, "children", ""}));
        tcl().call({pencere->tree, "selection", "set", items.at(0)});
    }
};

TEST_F(Fit, MainWindowOpensAtItsWidthWhenItsRowsFitAndShowsEveryWidget) {
    const int screen = num({"winfo", "screenwidth", "."});
    const int need =
        std::max(num({"winfo", "reqwidth", ".filtre"}), num({"winfo", "reqwidth", ".butonlar"})) +
        2 * 10;
    // The chosen fonts keep the filter row close to the width it was made for.
    EXPECT_LE(need, 1200);
    EXPECT_EQ(num({"winfo", "width", "."}), std::max(1150, std::min(need, screen)));
    EXPECT_EQ(num({"winfo", "height", "."}), 600);
    EXPECT_GT(check("."), 15);
    // The font set is the program's, not fontconfig's choice.
    for (const char* f : {"TkDefaultFont", "TkTextFont", "TkHeadingFont", "TkMenuFont"})
        EXPECT_EQ(tcl().call({"font", "actual", f, "-family"}), ui::YAZI_AILESI) << f;
}

TEST_F(Fit, EveryOtherWindowLiesOnTheScreenWithNothingCut) {
    const std::vector<std::pair<std::string, std::function<void()>>> windows{
        {"new record", [&] { pencere->komutlar.yeni_kayit(); }},
        {"edit record",
         [&] {
             select_first();
             pencere->komutlar.duzenle();
         }},
        {"date filter", [&] { pencere->komutlar.tarih_filtre(); }},
        {"summary", [&] { pencere->komutlar.rapor(); }},
        {"event type chart", [&] { pencere->komutlar.grafik_olay_tipi(); }},
        {"warning count chart", [&] { pencere->komutlar.grafik_uyari_sayisi(); }},
        {"history",
         [&] {
             select_first();
             pencere->komutlar.ogrenci_gecmisi();
         }},
    };
    for (const auto& [name, open] : windows) {
        SCOPED_TRACE(name);
        std::string top = opens(open);
        EXPECT_GT(check(top), 0);
        // The forms also with both of their "DİĞER" rows shown, the date's
        // row among them, and the date's calendar.
        if (name == "new record" || name == "edit record") {
            for (auto box : {forms::yol::olay_tipi, forms::yol::islem}) {
                tcl().call({top + std::string(box), "set", forms::DIGER});
                tcl().call({"event", "generate", top + std::string(box), "<<ComboboxSelected>>"});
            }
            check(top);
            for (auto w : {forms::yol::tarih, forms::yol::takvim, forms::yol::diger_olay_entry,
                           forms::yol::diger_islem_entry, forms::yol::aciklama_kaydirma})
                EXPECT_EQ(tcl().call({"winfo", "ismapped", top + std::string(w)}), "1") << w;
            // Six lines of the description in the windows' font.
            const std::string aciklama = top + std::string(forms::yol::aciklama);
            EXPECT_EQ(tcl().call({aciklama, "cget", "-height"}), "6");
            EXPECT_GE(num({"winfo", "height", aciklama}),
                      6 * num({"font", "metrics", "TkDefaultFont", "-linespace"}));
            tcl().call({top + std::string(forms::yol::takvim), "invoke"});
            tcl().call({"update"});
            const std::string takvim = tcl().call({"grab", "current"});
            ASSERT_NE(takvim, top);
            EXPECT_GT(check(takvim), 2);
            const std::string cal =
                tcl().items(tcl().call_obj({"winfo", "children", takvim})).at(0);
            tcl().call({"focus", "-force", cal});
            tcl().call({"event", "generate", cal, "<Escape>"});
            tcl().call({"update"});
            EXPECT_EQ(tcl().call({"winfo", "exists", takvim}), "0");
        }
        tcl().call({"destroy", top});
        tcl().call({"update"});
    }
}

TEST_F(Fit, HistoryColumnsShowWholeDatesAndHeadings) {
    select_first();
    std::string top = opens([&] { pencere->komutlar.ogrenci_gecmisi(); });
    const std::string tree = top + ".tree2";
    ASSERT_EQ(tcl().items(tcl().call_obj({tree, "children", ""})).size(), 2u);
    check_columns(tree);
    // Every text whole: the columns are as wide as their texts, the
    // description taking what the screen leaves.
    for (const auto& item : tcl().items(tcl().call_obj({tree, "children", ""})))
        for (const char* c : {"ID", "Öğrenci No", "Adı Soyadı", "Sınıf", "Olay Tipi", "İşlem"})
            EXPECT_LE(measure("TkDefaultFont", tree, tcl().call({tree, "set", item, c})) + 4,
                      num({tree, "column", c, "-width"}))
                << c;
}

// The import's matching window with the office's long headings, a joined
// name, a date left out and long texts in its preview.
TEST_F(Fit, TheImportsMatchingWindowLiesOnTheScreenWithNothingCut) {
    std::string csv =
        "Öğrenci Numarası,Adı,Soyadı,SINIFI,OLAY TÜRÜ,Olay Açıklaması,Uygulanan İşlem,"
        "Velinin telefon numarası ve adresi (ev ya da iş),Dersin öğretmeni\r\n";
    for (int i = 0; i < 6; ++i)
        csv += std::to_string(1450 + i) +
               ",Şükrü Çağlar,ÖZDEMİR,12-B,Sınıfta izinsiz telefon kullanımı,"
               "\"Uzun bir açıklama: ders boyunca telefonla oynadı, uyarılara rağmen bırakmadı\","
               "RUDODEDI KURULU,0 555 555 55 55 Çankaya/Ankara,İLKNUR Ağaoğlu\r\n";
    const io::Tablo t = io::csv_tablosu(csv);
    const io::KolonHaritasi h = io::kolon_haritasi_coz(t.kolonlar);
    ASSERT_TRUE(h.onay_gerekir());
    int seen = 0;
    Box box_of_window{};
    tcl().after(std::chrono::milliseconds(0), [&] {
        seen = check(aktarim::ESLESTIRME_PENCERESI);
        box_of_window = box(aktarim::ESLESTIRME_PENCERESI);
        check_columns(aktarim::eslestirme_yol::ONIZLEME);
        tcl().call({aktarim::eslestirme_yol::IPTAL, "invoke"});
    });
    EXPECT_FALSE(aktarim::kolonlari_eslestir(*pencere, t, h, 3).has_value());
    EXPECT_GT(seen, 40);
    // The window stands over the main window, never under a taskbar.
    EXPECT_LE(box_of_window.y + box_of_window.h, num({"winfo", "screenheight", "."}) - 30);
}

}  // namespace
}  // namespace rdtest
