// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/filter/tarih_filtre.h"

#include <memory>

#include "ui/filter/aralik.h"
#include "ui/filter/klavye.h"
#include "ui/filter/takvim.h"
#include "ui/main/pencere_yeri.h"

namespace filter {
namespace {

// What the window's handlers share; it lives as long as the window.
struct Pencere {
    // Held by reference, so the main window's object has to outlive this window's handlers.
    ui::AnaPencere& p;
    std::string top;
    // Empty at construction, because these paths are built from top; tarih_filtre_penceresi fills
    // them in before it creates the widgets.
    std::string cal_baslangic, cal_bitis, baslangic_entry, bitis_entry;
};

// Replaces the entry's text with the calendar's day. takvim_olustur sets the calendar to
// day-month-year, such as 05-03-2024, the form that the entry's error messages ask for.
void takvimden_al(Pencere& w, const std::string& cal, const std::string& entry) {
    std::string tarih = w.p.tcl.call({cal, "get"});
    w.p.tcl.call({entry, "delete", 0, "end"});
    w.p.tcl.call({entry, "insert", 0, tarih});
}

// Reads the entries and not the calendars, so a day picked in a calendar counts only after its
// button has copied it over.
void filtrele_komut(Pencere& w) {
    tk::Interp& tcl = w.p.tcl;
    Aralik a = araligi_oku(tcl.call({w.baslangic_entry, "get"}), tcl.call({w.bitis_entry, "get"}),
                           store::bugun());
    if (!a.hata.empty()) {
        tcl.message_box("error", "Hata", a.hata, "ok", w.p.root);
        // The window and both texts stay as they are, so the user can correct the date and apply
        // again.
        return;
    }
    w.p.arama_anahtarini_temizle();
    // Two empty entries arrive here as two empty optionals, which asks for the list without a date
    // limit.
    ui::verileri_guncelle(w.p, {}, w.p.arama_alani(), a.baslangic, a.bitis);
    tcl.call({"destroy", w.top});
}

// The counter goes up before each try, so the first path is .tarih_filtre1, and a path whose
// window still exists is passed over.
std::string new_toplevel_path(tk::Interp& tcl) {
    static unsigned n = 0;
    std::string path;
    do path = ".tarih_filtre" + std::to_string(++n);
    while (tcl.call({"winfo", "exists", path}) == "1");
    return path;
}

}  // namespace

void tarih_filtre_penceresi(ui::AnaPencere& p) {
    tk::Interp& tcl = p.tcl;
    auto w = std::make_shared<Pencere>(Pencere{p, new_toplevel_path(tcl), {}, {}, {}, {}});
    const std::string& top = w->top;
    tcl.call({"toplevel", top});
    tcl.call({"wm", "title", top, PENCERE_BASLIGI});

    w->cal_baslangic = top + ".cal_baslangic";
    w->cal_bitis = top + ".cal_bitis";
    w->baslangic_entry = top + ".baslangic_entry";
    w->bitis_entry = top + ".bitis_entry";

    // Only the labels ask for west; calendars and entries stay centred in their column.
    auto grid = [&](const std::string& path, int row, int col, bool west) {
        std::vector<tk::Word> g{"grid", path, "-row", row, "-column", col, "-padx", 10, "-pady", 5};
        if (west) {
            g.emplace_back("-sticky");
            g.emplace_back("w");
        }
        tcl.call(g);
    };
    // Builds one side of the window from top to bottom in rows 0 to 3. The button's action is a
    // plain function pointer, so the lambdas passed for it capture nothing and get the Pencere as
    // their argument.
    auto column = [&](int col, std::string_view label, const std::string& cal,
                      const std::string& entry, const std::string& button, void (*al)(Pencere&)) {
        std::string lbl = top + (col == 0 ? ".baslangic_etiket" : ".bitis_etiket");
        tcl.call({"ttk::label", lbl, "-text", label});
        grid(lbl, 0, col, true);
        takvim_olustur(tcl, cal);
        grid(cal, 1, col, false);
        tcl.call({"ttk::entry", entry, "-width", 15});
        grid(entry, 2, col, false);
        tumunu_sec_bagla(tcl, entry);
        // The command holds its own copy of the shared pointer, which keeps the Pencere alive
        // after tarih_filtre_penceresi has returned.
        std::string cmd = tcl.command([w, al](const tk::Args&) { al(*w); }, top);
        tcl.call({"ttk::button", button, "-text", "Tarihi Al", "-command", cmd});
        tcl.call({"grid", button, "-row", 3, "-column", col, "-pady", 5});
        enter_basar_bagla(tcl, button);
    };
    column(0, "1. Başlangıç Tarihi Seçin:", w->cal_baslangic, w->baslangic_entry,
           top + ".baslangic_al",
           [](Pencere& x) { takvimden_al(x, x.cal_baslangic, x.baslangic_entry); });
    column(1, "2. Bitiş Tarihi Seçin:", w->cal_bitis, w->bitis_entry, top + ".bitis_al",
           [](Pencere& x) { takvimden_al(x, x.cal_bitis, x.bitis_entry); });

    std::string frame = top + ".buton_cercevesi";
    tcl.call({"ttk::frame", frame});
    tcl.call({"grid", frame, "-row", 4, "-column", 0, "-columnspan", 2, "-pady", 15});
    std::string uygula = tcl.command([w](const tk::Args&) { filtrele_komut(*w); }, top);
    tcl.call(
        {"ttk::button", frame + ".uygula", "-text", "Filtrelemeyi Uygula", "-command", uygula});
    std::string temizle = tcl.command(
        [w](const tk::Args&) {
            // Only the entries are emptied; the list keeps its present range until the filter is
            // applied.
            w->p.tcl.call({w->baslangic_entry, "delete", 0, "end"});
            w->p.tcl.call({w->bitis_entry, "delete", 0, "end"});
        },
        top);
    tcl.call({"ttk::button", frame + ".temizle", "-text", "Temizle/Sıfırla", "-command", temizle});
    for (const char* b : {".uygula", ".temizle"}) {
        tcl.call({"pack", frame + b, "-side", "left", "-padx", 10});
        enter_basar_bagla(tcl, frame + b);
    }
    // Enter in either entry applies the range, as the button does.
    for (const std::string& e : {w->baslangic_entry, w->bitis_entry})
        for (const char* olay : {"<Return>", "<KP_Enter>"}) tcl.bind(e, olay, uygula, {}, true);

    // Kept over the main window, which the grab makes unusable meanwhile.
    ui::sahibin_ortasina_yerlestir(tcl, top, p.root);
    ui::escape_kapatir(tcl, top);
    // Without -global the grab shuts out only this application's other windows. Tk drops it when
    // the window is destroyed, so closing needs no release.
    tcl.call({"grab", "set", top});
}

}  // namespace filter
