// SPDX-License-Identifier: GPL-3.0-or-later
// Record texts made of Tcl, shell and format syntax go through every window
// of the program as plain text: shown as they are, searched, copied, edited,
// counted and charted, and never run.
#include <gtest/gtest.h>

#include <functional>

#include "../forms/form_helpers.h"
#include "ui/filter/tarih_filtre.h"
#include "ui/main/kopyala.h"
#include "ui/main/satir.h"
#include "ui/reports/raporlar.h"
#include "ui/reports/sayim.h"

namespace rdtest {
namespace {

using Strings = std::vector<std::string>;

class Injection : public FormsTest {
  protected:
    // Texts that would create a marker file if any of them were run by Tcl
    // or a shell, or read as a format.
    Strings hostile_texts() {
        const std::string m = (dir.path() / "isaret").string();
        return {"[exec touch " + m + "1]",
                "$env(HOME)",
                "{",
                "\\",
                "}",
                "\"",
                "$(touch " + m + "2)",
                "`touch " + m + "3`",
                "; touch " + m + "4 #",
                "%s%n%x%p",
                "[list a] {b c} \\[exec touch " + m + "5\\]",
                "a\nb [set ::tcl_platform(os)]",
                "eval exec touch " + m + "6"};
    }
    bool any_marker() {
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().rfind("isaret", 0) == 0) return true;
        return false;
    }
    // Each field of record i takes the hostile text i + field, so every text
    // stands in every position of some record.
    std::vector<store::Kayit> records() {
        Strings h = hostile_texts();
        std::vector<store::Kayit> out;
        for (std::size_t i = 0; i < h.size(); ++i) {
            store::Kayit r;
            r.push_back("id-" + std::to_string(i));
            for (std::size_t f = 1; f < 11; ++f) r.push_back(h[(i + f) % h.size()]);
            r[4] = "05-03-2024";
            out.push_back(r);
        }
        return out;
    }
    void select_row(std::size_t i) {
        tk::Interp& t = tcl();
        tk::Obj items = t.call_obj({pencere->tree, "children", ""});
        t.call({pencere->tree, "selection", "set",
                t.call_obj({"lindex", items, static_cast<int>(i)})});
    }
    // Every text the windows other than the main window show: labels,
    // buttons, list values, canvas texts, window titles.
    Strings texts_in_other_windows() {
        Strings out;
        tk::Interp& t = tcl();
        std::function<void(const std::string&)> walk = [&](const std::string& w) {
            std::string cls = t.call({"winfo", "class", w});
            if (cls == "Toplevel") out.push_back(t.call({"wm", "title", w}));
            if (cls == "TLabel" || cls == "TButton" || cls == "Label")
                out.push_back(t.call({w, "cget", "-text"}));
            if (cls == "Treeview")
                for (const auto& item : t.item_objs(t.call_obj({w, "children", ""})))
                    for (const auto& v : t.items(t.call_obj({w, "item", item, "-values"})))
                        out.push_back(v);
            if (cls == "Canvas")
                for (const auto& id : t.items(t.call_obj({w, "find", "all"})))
                    if (t.call({w, "type", id}) == "text")
                        out.push_back(t.call({w, "itemcget", id, "-text"}));
            if (cls == "Text") out.push_back(t.call({w, "get", "1.0", "end-1c"}));
            for (const auto& c : t.items(t.call_obj({"winfo", "children", w}))) walk(c);
        };
        for (const auto& top : toplevels()) walk(top);
        return out;
    }
    void destroy_toplevels() {
        for (const auto& top : toplevels()) tcl().call({"destroy", top});
        tcl().call({"update"});
    }
};

bool holds(const Strings& texts, const std::string& s) {
    for (const auto& t : texts)
        if (t.find(s) != std::string::npos) return true;
    return false;
}

TEST_F(Injection, ListSearchAndCopyTakeTheTextsAsTheyAre) {
    const auto recs = records();
    open(register_text(recs));
    EXPECT_EQ(shown_records(), recs);

    // The keyword entry: each text typed in, for each searched field.
    tk::Interp& t = tcl();
    for (const char* field : {"Adı Soyadı", "Öğrenci No", "Olay Tipi"}) {
        choose_search_field(field);
        const std::string f = field;
        const std::size_t pos = f == "Adı Soyadı" ? 2 : f == "Öğrenci No" ? 1 : 5;
        for (const auto& h : hostile_texts()) {
            SCOPED_TRACE(std::string(field) + ": " + h);
            t.call({pencere->arama_entry, "delete", 0, "end"});
            t.call({pencere->arama_entry, "insert", 0, h});
            key(pencere->arama_entry, "End");
            Strings expected;
            for (const auto& r : recs)
                if (r[pos].find(h) != std::string::npos) expected.push_back(r[0]);
            EXPECT_EQ(column(0), expected);
            EXPECT_EQ(t.call({pencere->arama_entry, "get"}), h);
        }
    }
    t.call({pencere->arama_entry, "delete", 0, "end"});
    key(pencere->arama_entry, "End");

    for (std::size_t i = 0; i < recs.size(); ++i) {
        select_row(i);
        ui::kopyala(*pencere);
        EXPECT_EQ(t.call({"clipboard", "get"}), ui::pano_metni(recs[i]));
    }
    EXPECT_FALSE(any_marker());
}

TEST_F(Injection, FormsKeepTheTextsAndRunNone) {
    auto recs = records();
    open(register_text(recs));
    tk::Interp& t = tcl();

    // Edit: the form shows the record's texts; saving writes them back.
    for (std::size_t i : {0, 1, 6, 10}) {
        SCOPED_TRACE(i);
        select_row(i);
        ASSERT_FALSE(open_edit().empty());
        EXPECT_EQ(get(forms::yol::ogrenci_no), recs[i][1]);
        EXPECT_EQ(get(forms::yol::adi_soyadi), recs[i][2]);
        EXPECT_EQ(description(), recs[i][6]);
        save();
        EXPECT_TRUE(toplevels().empty());
        std::vector<store::Kayit> now = store::csv_coz(read_file(depo->DOSYA_ADI));
        ASSERT_EQ(now.size(), recs.size() + 1);
        for (std::size_t f : {1, 2, 3, 6}) EXPECT_EQ(now[i + 1][f], recs[i][f]) << f;
    }

    // A new record typed with Tcl and shell syntax.
    ASSERT_FALSE(open_new().empty());
    const std::string name = "[exec touch " + (dir.path() / "isaret7").string() + "] $x {";
    paste(w(forms::yol::ogrenci_no), "%s%n [pwd]");
    paste(w(forms::yol::adi_soyadi), name);
    paste(w(forms::yol::sinif), "`id` $(id) \\");
    choose(forms::yol::olay_tipi,
           t.items(t.call_obj({w(forms::yol::olay_tipi), "cget", "-values"}))[0]);
    choose(forms::yol::islem, t.items(t.call_obj({w(forms::yol::islem), "cget", "-values"}))[0]);
    save();
    std::vector<store::Kayit> now = store::csv_coz(read_file(depo->DOSYA_ADI));
    ASSERT_EQ(now.size(), recs.size() + 2);
    EXPECT_EQ(now.back()[1], "%s%n [pwd]");
    EXPECT_EQ(now.back()[2], name);
    EXPECT_EQ(now.back()[3], "`id` $(id) \\");
    EXPECT_EQ(column(2).back(), name);

    // Delete the first record: exactly it leaves the register.
    select_row(0);
    boxes.answers.push_back("yes");
    press("sil");
    std::vector<store::Kayit> after = store::csv_coz(read_file(depo->DOSYA_ADI));
    ASSERT_EQ(after.size(), now.size() - 1);
    EXPECT_EQ(after[1], now[2]);
    EXPECT_FALSE(any_marker());
}

TEST_F(Injection, ReportsChartsHistoryAndDateFilterShowTheTexts) {
    const auto recs = records();
    const std::string before = register_text(recs);
    open(before);
    ui::AnaPencere& p = *pencere;

    reports::rapor_goster(p);
    tcl().call({"update"});
    Strings shown = texts_in_other_windows();
    for (const auto& r : recs) EXPECT_TRUE(holds(shown, r[5])) << "event type " << r[5];
    destroy_toplevels();

    // The chart's labels may be shortened to fit (and a line break drawn as
    // such); their start stays.
    reports::grafik_olay_tipi(p);
    reports::grafik_uyari_sayisi(p);
    tcl().call({"update"});
    shown = texts_in_other_windows();
    for (const auto& r : recs) {
        if (r[5].find('\n') == std::string::npos) {
            EXPECT_TRUE(holds(shown, r[5].substr(0, 4))) << r[5];
        }
    }
    destroy_toplevels();

    for (std::size_t i : {0, 2, 3, 9}) {
        select_row(i);
        reports::ogrenci_gecmisi(p, reports::GecmisCagiran::baglam_menusu);
        tcl().call({"update"});
        shown = texts_in_other_windows();
        EXPECT_TRUE(holds(shown, recs[i][1])) << recs[i][1];
        EXPECT_TRUE(holds(shown, recs[i][6])) << recs[i][6];
        destroy_toplevels();
    }

    filter::tarih_filtre_penceresi(p);
    tcl().call({"update"});
    EXPECT_EQ(toplevels().size(), 1u);
    destroy_toplevels();

    EXPECT_EQ(read_file(depo->DOSYA_ADI), before);
    EXPECT_FALSE(any_marker());
}

}  // namespace
}  // namespace rdtest
