// SPDX-License-Identifier: GPL-3.0-or-later
// Every operation that updates the list, with its k-th Tcl call made to
// fail, for k = 1, 2, ... until it completes: after each failure the list's
// cache keeps its invariants, the list shows what it showed, what the
// operation completed shows, or what a fresh start on the file shows, the
// file is the one before or the one after, byte for byte, the failure was
// reported, and a refresh, a keyword and a save then work as on a fresh
// start.
#include <regex>

#include "form_helpers.h"
#include "ui/main/liste_ogeleri.h"

namespace rdtest {
namespace {

using Rows = std::vector<std::string>;

const std::vector<store::Kayit> kayitlar{
    {"a", "1", "Ali Veli", "9-A", "05-03-2024", "GEÇ GELME", "dedi ki \"yarın\"", "UYARI"},
    {"b", "2", "Ayşe, Işık", "9-B"},
    {},
    {"c", "3", "Cem Ali", "10-A", "05-03-2024", "DİĞER", "bir\niki"},
    {"d", "4", "Deniz"},
    {"e", "5", "Alp", "11-C"}};

// A new record's identifier is new in every run.
std::string uuidsiz(std::string s) {
    static const std::regex uuid(
        "[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    return std::regex_replace(s, uuid, "UUID");
}
std::vector<Rows> uuidsiz(std::vector<Rows> rows) {
    for (auto& r : rows)
        for (auto& f : r) f = uuidsiz(f);
    return rows;
}

// What the list holds: its records and its rows as drawn.
struct Gorunum {
    std::vector<Rows> kayitlar, satirlar;
    bool operator==(const Gorunum&) const = default;
};

struct Islem {
    const char* ad;
    std::function<void()> hazirla;  // the state the operation starts from
    std::function<void()> yap;      // the operation itself, its Tcl calls counted
};

class FaultInjection : public FormsTest {
  protected:
    void SetUp() override {
        tcl().on_failure([this](std::string_view m) { failures.emplace_back(m); });
    }
    void TearDown() override {
        tcl().fail_call(0);
        FormsTest::TearDown();
    }
    // Each run starts from nothing: no window, no register.
    void finish() {
        TearDown();
        fs::remove(depo->DOSYA_ADI);
        failures.clear();
        boxes.shown.clear();
    }

    // A Tcl call of the test's own, not counted.
    void raw(std::initializer_list<tk::Word> words) {
        std::vector<Tcl_Obj*> objv;
        for (const auto& w : words) objv.push_back(w.get());
        Tcl_EvalObjv(tcl().raw(), static_cast<int>(objv.size()), objv.data(), TCL_EVAL_GLOBAL);
    }

    std::string file_now() { return fs::exists(depo->DOSYA_ADI) ? bytes() : std::string(); }
    Gorunum gorunum() { return {uuidsiz(shown_records()), uuidsiz(shown_rows())}; }
    // What a fresh start on the file shows, with keyword alone.
    Gorunum taze(std::string_view keyword = {}) {
        std::vector<store::Kayit> rows = store::csv_coz(file_now());
        if (!rows.empty() && store::baslik_mi(store::csv_tablo_coz(file_now()), 0))
            rows.erase(rows.begin());
        ui::ListeFiltresi f(keyword, ui::VARSAYILAN_ALAN, std::nullopt, std::nullopt);
        Gorunum g;
        for (const auto& r : rows)
            if (f.gecer(r)) g.kayitlar.push_back(r), g.satirlar.push_back(drawn(r));
        g.kayitlar = uuidsiz(g.kayitlar), g.satirlar = uuidsiz(g.satirlar);
        return g;
    }
    std::string denetle() { return ui::liste_denetle(tcl(), pencere->tree, *pencere->onbellek); }

    // Runs op for k = 1, 2, ... and answers how many calls it made.
    std::uint64_t run(const Islem& op) {
        SCOPED_TRACE(op.ad);
        op.hazirla();
        tcl().fail_call(std::numeric_limits<std::uint64_t>::max());
        op.yap();
        const std::uint64_t calls = tcl().calls_counted();
        tcl().fail_call(0);
        EXPECT_EQ(denetle(), "");
        const std::string done_file = uuidsiz(file_now());
        const Gorunum done = gorunum();
        EXPECT_TRUE(failures.empty()) << failures.front();
        finish();

        for (std::uint64_t k = 1;; ++k) {
            SCOPED_TRACE("call " + std::to_string(k) + " of " + std::to_string(calls));
            op.hazirla();
            const std::string before_file = file_now();
            const Gorunum before = gorunum();
            tcl().fail_call(k);
            op.yap();
            const bool failed = tcl().call_failed();
            tcl().fail_call(0);
            if (!failed) {  // it ran to its end unharmed
                EXPECT_EQ(k, calls + 1);
                EXPECT_EQ(uuidsiz(file_now()), done_file);
                EXPECT_EQ(gorunum(), done);
                finish();
                return calls;
            }
            EXPECT_FALSE(failures.empty()) << "a failure nobody was told of";
            EXPECT_EQ(denetle(), "");
            const std::string file = uuidsiz(file_now());
            EXPECT_TRUE(file == uuidsiz(before_file) || file == done_file) << file;
            const Gorunum now = gorunum();
            EXPECT_TRUE(now == taze() || now == before || (file == done_file && now == done));
            for (const auto& w : toplevels()) raw({"destroy", w});  // a form left open

            // Then the list works as on a fresh start.
            raw({".butonlar.yenile", "invoke"});
            EXPECT_EQ(denetle(), "");
            EXPECT_EQ(gorunum(), taze());
            tcl().call({pencere->arama_entry, "delete", 0, "end"});
            type_keys(pencere->arama_entry, "al");
            EXPECT_EQ(denetle(), "");
            EXPECT_EQ(gorunum(), taze("al"));
            if (!shown_rows().empty()) {
                std::vector<store::Kayit> left = store::csv_coz(file_now());
                const store::Kayit going = shown_records().front();
                left.erase(std::find(left.begin() + 1, left.end(), going));
                left.erase(left.begin());
                select_rows({0});
                press("sil");
                EXPECT_EQ(file_now(), register_text(left));
                EXPECT_EQ(denetle(), "");
                EXPECT_EQ(gorunum(), taze());
            }
            finish();
            if (HasFailure()) return calls;
        }
    }

    std::vector<std::string> failures;
};

TEST_F(FaultInjection, EveryListOperationSurvivesEveryFailedTclCall) {
    const std::string text = register_text(kayitlar);
    std::optional<store::Depo::TabloOkuma> okuma;
    const auto saved_parca = ui::PARCA_BAYT;
    const auto saved_ilk = ui::ILK_PARCA;
    const std::vector<Islem> ops{
        {"keystroke",
         [&] {
             open(text);
             tcl().call({pencere->arama_entry, "insert", 0, "al"});
             tcl().call({"focus", "-force", pencere->arama_entry});
             tcl().call({"update"});
         },
         [&] {
             raw({"event", "generate", pencere->arama_entry, "<KeyRelease>", "-keysym", "l"});
         }},
        {"refresh",
         [&] {
             open(text);
             type_keys(pencere->arama_entry, "ali");
         },
         [&] {
             raw({".butonlar.yenile", "invoke"});
         }},
        {"table swap",
         [&] {
             open(text);
             type_keys(pencere->arama_entry, "a");
             // Rows reordered, one changed, one added, one gone.
             write_file(depo->DOSYA_ADI, register_text({kayitlar[3],
                                                        kayitlar[0],
                                                        {"b", "2", "Ayşe Can"},
                                                        kayitlar[5],
                                                        {"f", "6", "Fatma"},
                                                        {}}));
         },
         [&] {
             raw({".butonlar.yenile", "invoke"});
         }},
        {"edit",
         [&] {
             open(text);
             select_rows({3});
             open_edit();
             tcl().call({w(forms::yol::adi_soyadi), "delete", 0, "end"});
             tcl().call({w(forms::yol::adi_soyadi), "insert", 0, "Cem Yeni"});
         },
         [&] {
             raw({w(forms::yol::kaydet), "invoke"});
         }},
        {"delete",
         [&] {
             open(text);
             select_rows({1, 3});
         },
         [&] {
             raw({".butonlar.sil", "invoke"});
         }},
        {"new record",
         [&] {
             open(text);
             type_keys(pencere->arama_entry, "al");
             open_new();
             tcl().call({w(forms::yol::adi_soyadi), "insert", 0, "Yeni Ali"});
         },
         [&] {
             raw({w(forms::yol::kaydet), "invoke"});
         }},
        {"import",
         [&] {
             open(text);
             type_keys(pencere->arama_entry, "al");
             okuma = depo->satirlari_sessizce_ekle(store::csv_satiri({"g", "7", "Gül Ali"}) +
                                                   store::csv_satiri({"h", "8", "Hale"}));
             ASSERT_TRUE(okuma);
         },
         [&] { ui::okumayla_guncelle(*pencere, std::move(*okuma), [] {}); }},
        {"part-by-part fill",
         [&] {
             ui::PARCA_BAYT = 1;
             ui::ILK_PARCA = 2;
             open(std::nullopt);
             write_file(depo->DOSYA_ADI, text);
             okuma = depo->sessizce_oku();
             ASSERT_TRUE(okuma);
         },
         [&] {
             ui::parca_parca_goster({tcl(), pencere->tree, *depo, *pencere->onbellek},
                                    std::move(*okuma), 2);
             ui::doldurmaya_devam(tcl(), pencere->tree, *pencere->onbellek, 2,
                                  std::chrono::hours(1));
             ui::doldurmayi_bitir(tcl(), pencere->tree, *pencere->onbellek);
         }},
    };
    for (const Islem& op : ops) {
        const std::uint64_t calls = run(op);
        std::printf("%-18s %3llu Tcl calls, each made to fail in turn\n", op.ad,
                    static_cast<unsigned long long>(calls));
        ASSERT_GT(calls, 0u);
        if (HasFailure()) break;
    }
    ui::PARCA_BAYT = saved_parca;
    ui::ILK_PARCA = saved_ilk;
}

}  // namespace
}  // namespace rdtest
