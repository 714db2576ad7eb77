// SPDX-License-Identifier: GPL-3.0-or-later
// What an office's own workbook brings into the register as the other
// windows meet it: the spreadsheet's dotted capital İ in a box option, and
// an event type left empty, in the summary and the chart.
#include <functional>

#include "../io/io_gui_helpers.h"
#include "ui/forms/form.h"
#include "ui/forms/formlar.h"
#include "ui/reports/raporlar.h"

namespace iotest {
namespace {

using Strings = std::vector<std::string>;

class ImportedText : public IoWindowTest {
  protected:
    void SetUp() override {
        IoWindowTest::SetUp();
        open(std::nullopt);
        pencere->komutlar.duzenle = [this] { forms::kayit_duzenle_penceresi(*pencere); };
        import_confirmed(fixture("ofis_basliklari.xlsx"));
        ASSERT_EQ(titles(), (Strings{"İçe Aktarma Tamamlandı"}));
        boxes.shown.clear();
    }

    Strings toplevels() {
        Strings out;
        for (const auto& w :
             rdtest::tcl().items(rdtest::tcl().call_obj({"winfo", "children", "."})))
            if (rdtest::tcl().call({"winfo", "class", w}) == "Toplevel") out.push_back(w);
        return out;
    }
    std::string opened_by(const std::function<void()>& fn) {
        Strings before = toplevels();
        fn();
        rdtest::tcl().call({"update"});
        for (const auto& w : toplevels())
            if (std::find(before.begin(), before.end(), w) == before.end()) return w;
        return {};
    }
    // The texts of every label in the window, in the order of the walk.
    Strings label_texts(const std::string& w) {
        Strings out;
        tk::Interp& t = rdtest::tcl();
        for (const auto& c : t.items(t.call_obj({"winfo", "children", w}))) {
            if (t.call({"winfo", "class", c}) == "TLabel")
                out.push_back(t.call({c, "cget", "-text"}));
            Strings inner = label_texts(c);
            out.insert(out.end(), inner.begin(), inner.end());
        }
        return out;
    }
};

// "RUDODEDİ KURULU" as the spreadsheet wrote it shows as the option
// "RUDODEDI KURULU" with no free text, and saving it unchanged writes the
// record's own text back.
TEST_F(ImportedText, AnOptionWrittenWithTheDottedCapitalIIsPreselected) {
    const std::string before = register_bytes();
    tk::Interp& t = rdtest::tcl();
    Strings items = t.items(t.call_obj({pencere->tree, "children", ""}));
    ASSERT_EQ(items.size(), 3u);
    t.call({pencere->tree, "selection", "set", items[0]});
    const std::string w = opened_by([&] { pencere->komutlar.duzenle(); });
    ASSERT_FALSE(w.empty());
    EXPECT_EQ(t.call({w + std::string(forms::yol::islem), "get"}), "RUDODEDI KURULU");
    EXPECT_EQ(t.call({"winfo", "ismapped", w + std::string(forms::yol::diger_islem_entry)}), "0");
    t.call({w + std::string(forms::yol::kaydet), "invoke"});
    t.call({"update"});
    EXPECT_EQ(t.call({"winfo", "exists", w}), "0");
    EXPECT_EQ(register_bytes(), before);
    EXPECT_NE(before.find("RUDODEDİ KURULU"), std::string::npos);
}

TEST_F(ImportedText, AnEmptyTypeIsNamedInTheSummaryAndTheChart) {
    const std::string summary = opened_by([&] { reports::rapor_goster(*pencere); });
    ASSERT_FALSE(summary.empty());
    Strings labels = label_texts(summary);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "\u2022 (boş):"), labels.end())
        << testing::PrintToString(labels);
    const std::string chart = opened_by([&] { reports::grafik_olay_tipi(*pencere); });
    ASSERT_FALSE(chart.empty());
    tk::Interp& t = rdtest::tcl();
    Strings bars;
    std::function<void(const std::string&)> walk = [&](const std::string& w) {
        for (const auto& c : t.items(t.call_obj({"winfo", "children", w}))) {
            if (t.call({"winfo", "class", c}) == "Canvas")
                for (const auto& i : t.items(t.call_obj({c, "find", "withtag", "xaxis"})))
                    if (t.call({c, "type", i}) == "text")
                        bars.push_back(t.call({c, "itemcget", i, "-text"}));
            walk(c);
        }
    };
    walk(chart);
    EXPECT_NE(std::find(bars.begin(), bars.end(), "(boş)"), bars.end())
        << testing::PrintToString(bars);
}

}  // namespace
}  // namespace iotest
