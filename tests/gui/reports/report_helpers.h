// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the report windows' tests: the main window with the report
// operations wired as the program wires them, and readers for the windows
// and the chart canvases.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/gui_fixture.h"
#include "ui/main/yazi_tipleri.h"
#include "ui/reports/raporlar.h"

namespace rdtest {

// Opens the main window on a chosen register, connects four of its command slots to the report
// functions, and reads back what Tk then shows. open turns records into register text,
// open_register builds the window and fills the slots, and the tests then press buttons by widget
// path and query the result through Tcl. For charts, canvas_items copies the items of a canvas
// into plain Item values, which tagged filters and sorts. One of the open methods must run before
// row and select, which read the list of the open window.
class ReportsTest : public MainWindowTest {
  protected:
    void open(const std::vector<store::Kayit>& rows) { open_register(register_text(rows)); }
    // open_with has to come first, since pencere is dereferenced right after it. The slots capture
    // the window by reference, so they must not be called once it is gone.
    void open_register(const std::optional<std::string>& content) {
        open_with(content);
        ui::AnaPencere& p = *pencere;
        p.komutlar.rapor = [&p] { reports::rapor_goster(p); };
        p.komutlar.grafik_olay_tipi = [&p] { reports::grafik_olay_tipi(p); };
        p.komutlar.grafik_uyari_sayisi = [&p] { reports::grafik_uyari_sayisi(p); };
        p.komutlar.ogrenci_gecmisi = [&p] {
            reports::ogrenci_gecmisi(p, reports::GecmisCagiran::baglam_menusu);
        };
    }

  public:
    std::string call(std::initializer_list<tk::Word> w) { return tcl().call(w); }
    std::vector<std::string> list(std::initializer_list<tk::Word> w) {
        return tcl().items(tcl().call_obj(w));
    }

    // Looks at the direct children of the main window, so a toplevel nested inside another one
    // would not be found.
    std::vector<std::string> toplevels() {
        std::vector<std::string> out;
        for (const auto& w : list({"winfo", "children", "."}))
            if (call({"winfo", "class", w}) == "Toplevel") out.push_back(w);
        return out;
    }

    // The toplevels that fn opened.
    std::vector<std::string> opened_by(const std::function<void()>& fn) {
        // Compares the lists from before and after fn; a window that fn closes goes unreported.
        // The update lets windows created by queued events count too.
        std::vector<std::string> before = toplevels();
        fn();
        call({"update"});
        std::vector<std::string> out;
        for (const auto& w : toplevels())
            if (std::find(before.begin(), before.end(), w) == before.end()) out.push_back(w);
        return out;
    }

    // The one toplevel that fn opened.
    std::string opens_one(const std::function<void()>& fn) {
        std::vector<std::string> w = opened_by(fn);
        EXPECT_EQ(w.size(), 1u);
        // The size check does not stop the function, so an empty result needs its own branch to
        // keep front() off an empty vector.
        return w.empty() ? std::string() : w.front();
    }

    void invoke(const std::string& button) {
        call({button, "invoke"});
        call({"update"});
    }

    // Lets the chart's redraw after a resize run.
    void settle() {
        // Twenty rounds of 15 ms give delayed callbacks at least 300 ms to come due; a single
        // update would run just those already due.
        for (int i = 0; i < 20; ++i) {
            call({"update"});
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
        call({"update"});
    }

    // Rows of the main list, by position.
    std::string row(std::size_t i) { return list({pencere->tree, "children", ""}).at(i); }
    void select(std::initializer_list<std::size_t> rows) {
        // The ids travel as one list word, the form "selection set" expects. row throws for a
        // position past the end.
        Tcl_Obj* l = Tcl_NewListObj(0, nullptr);
        for (auto i : rows) Tcl_ListObjAppendElement(nullptr, l, tk::obj(row(i)));
        call({pencere->tree, "selection", "set", tk::Obj(l)});
        call({"update"});
    }

  protected:
};

// One item of a chart canvas as drawn.
struct Item {
    // text and angle are read for text items and fill for text and rectangles; other kinds keep
    // the defaults.
    std::string id, type, text, fill;
    std::vector<std::string> tags;
    std::vector<double> bbox, coords;
    double angle = 0;
    bool has(std::string_view tag) const {
        return std::find(tags.begin(), tags.end(), tag) != tags.end();
    }
    // bbox holds left, top, right, bottom. It is empty for an item Tk gives no box for, and at()
    // then throws.
    double left() const { return bbox.at(0); }
    double top() const { return bbox.at(1); }
    double right() const { return bbox.at(2); }
    double bottom() const { return bbox.at(3); }
};

inline std::vector<double> numbers(const std::vector<std::string>& s) {
    std::vector<double> out;
    for (const auto& x : s) out.push_back(std::stod(x));
    return out;
}

inline std::vector<Item> canvas_items(const std::string& canvas) {
    tk::Interp& t = tcl();
    std::vector<Item> out;
    // "find all" lists the items in stacking order, lowest first, and the result keeps that order.
    for (const auto& id : t.items(t.call_obj({canvas, "find", "all"}))) {
        Item it;
        it.id = id;
        it.type = t.call({canvas, "type", id});
        it.tags = t.items(t.call_obj({canvas, "gettags", id}));
        it.bbox = numbers(t.items(t.call_obj({canvas, "bbox", id})));
        it.coords = numbers(t.items(t.call_obj({canvas, "coords", id})));
        if (it.type == "text") {
            it.text = t.call({canvas, "itemcget", id, "-text"});
            it.angle = std::stod(t.call({canvas, "itemcget", id, "-angle"}));
        }
        if (it.type == "rectangle" || it.type == "text")
            it.fill = t.call({canvas, "itemcget", id, "-fill"});
        out.push_back(it);
    }
    return out;
}

// Items with a tag, left to right by their anchor point.
inline std::vector<Item> tagged(const std::vector<Item>& items, std::string_view tag,
                                std::string_view type) {
    std::vector<Item> out;
    for (const auto& it : items)
        if (it.has(tag) && it.type == type) out.push_back(it);
    // Being stable, the sort leaves items with the same x in stacking order.
    std::stable_sort(out.begin(), out.end(),
                     [](const Item& a, const Item& b) { return a.coords[0] < b.coords[0]; });
    return out;
}

}  // namespace rdtest
