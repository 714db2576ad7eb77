// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/satir.h"

#include "ui/main/kopyala.h"

namespace ui {
namespace {

// The row under the pointer's y coordinate; empty below the last row.
std::string row_at(AnaPencere& p, const tk::Args& a) {
    return p.tcl.call({p.tree, "identify", "row", a.at(0), a.at(1)});
}

void select_only(AnaPencere& p, const std::string& row) {
    p.tcl.call({p.tree, "selection", "set", tk::Obj(tk::list_obj({row}))});
}

void run(AnaPencere& p, std::function<void()> Komutlar::*slot) {
    if (p.komutlar.*slot) (p.komutlar.*slot)();
}

// The handlers only set the selection: the treeview's class bindings run
// after them and keep the focus row, keyboard focus and Shift/Ctrl ranges.
void tree_left_click(AnaPencere& p, const tk::Args& a) {
    std::string row = row_at(p, a);
    if (!row.empty()) select_only(p, row);
}

// Ctrl+click: the class binding toggles the row and keeps the others; the
// row becomes the focus row that arrows and Shift+click go on from.
void tree_ctrl_click(AnaPencere& p, const tk::Args& a) {
    std::string row = row_at(p, a);
    if (row.empty()) return;
    p.tcl.call({"focus", p.tree});
    p.tcl.call({p.tree, "focus", row});
}

// Home and End: the first or the last row shown, alone selected, focused
// and in view.
void ilk_ya_da_son(AnaPencere& p, bool son) {
    if (son) doldurmayi_bitir(p.tcl, p.tree, *p.onbellek);
    std::string row =
        p.tcl.call({"lindex", p.tcl.call_obj({p.tree, "children", ""}), son ? "end" : "0"});
    if (row.empty()) return;
    select_only(p, row);
    p.tcl.call({p.tree, "focus", row});
    p.tcl.call({p.tree, "see", row});
}

void tree_double_click(AnaPencere& p, const tk::Args& a) {
    std::string row = row_at(p, a);
    if (row.empty()) return;
    select_only(p, row);
    run(p, &Komutlar::duzenle);
}

void menu_entry(AnaPencere& p, std::string_view label, std::function<void()> fn) {
    std::string cmd = p.tcl.command([fn = std::move(fn)](const tk::Args&) { fn(); }, BAGLAM_MENUSU);
    p.tcl.call({BAGLAM_MENUSU, "add", "command", "-label", label, "-command", cmd});
}

void tree_right_click(AnaPencere& p, const tk::Args& a) {
    std::string row = row_at(p, a);
    if (row.empty()) return;
    select_only(p, row);

    // The previous menu has been used or dismissed by now; its entries'
    // commands go with it.
    if (p.tcl.call({"winfo", "exists", BAGLAM_MENUSU}) == "1")
        p.tcl.call({"destroy", BAGLAM_MENUSU});
    p.tcl.call({"menu", BAGLAM_MENUSU, "-tearoff", 0});
    menu_entry(p, "Kaydı Düzenle", [&p] { run(p, &Komutlar::duzenle); });
    menu_entry(p, "Kaydı Sil", [&p] { run(p, &Komutlar::sil); });
    p.tcl.call({BAGLAM_MENUSU, "add", "separator"});
    menu_entry(p, "Kopyala (Tüm Satır)", [&p] { kopyala(p); });
    menu_entry(p, "Seçili Öğrenci Geçmişi", [&p] { run(p, &Komutlar::ogrenci_gecmisi); });
    menu_entry(p, "Olay Tipi Grafiği", [&p] { run(p, &Komutlar::grafik_olay_tipi); });
    menu_entry(p, "Uyarı Sayısı Grafiği", [&p] { run(p, &Komutlar::grafik_uyari_sayisi); });
    p.tcl.call({"tk_popup", BAGLAM_MENUSU, a.at(2), a.at(3)});
}

void select_all(AnaPencere& p) {
    // Every row means every record, also while a large register's list fills.
    doldurmayi_bitir(p.tcl, p.tree, *p.onbellek);
    p.tcl.call({p.tree, "selection", "set", p.tcl.call_obj({p.tree, "children", ""})});
}

}  // namespace

void kopyala(AnaPencere& p) {
    tk::Obj secili = p.tcl.call_obj({p.tree, "selection"});
    std::vector<tk::Obj> rows = p.tcl.item_objs(secili);
    if (rows.empty()) return;
    std::string metin = pano_metni(satir_kaydi(p, rows.front()));
    p.tcl.call({"clipboard", "clear", "-displayof", p.root});
    p.tcl.call({"clipboard", "append", "-displayof", p.root, "--", metin});
}

void satir_olaylarini_bagla(AnaPencere& p) {
    tk::Interp& tcl = p.tcl;
    std::string left = tcl.command([&p](const tk::Args& a) { tree_left_click(p, a); }, p.tree);
    std::string dbl = tcl.command([&p](const tk::Args& a) { tree_double_click(p, a); }, p.tree);
    std::string right = tcl.command([&p](const tk::Args& a) { tree_right_click(p, a); }, p.tree);
    std::string all = tcl.command([&p](const tk::Args&) { select_all(p); }, p.tree);
    tcl.bind(p.tree, "<Button-1>", left, "%x %y");
    std::string ctrl = tcl.command([&p](const tk::Args& a) { tree_ctrl_click(p, a); }, p.tree);
    tcl.bind(p.tree, "<Control-Button-1>", ctrl, "%x %y");
    tcl.bind(p.tree, "<Double-1>", dbl, "%x %y");
    tcl.bind(p.tree, "<Button-3>", right, "%x %y %X %Y");
    tcl.bind(p.tree, "<Control-a>", all, {}, true);
    tcl.bind(p.tree, "<Control-A>", all, {}, true);
    secimi_izle(tcl, p.tree, p.onbellek);

    // The buttons' commands by keyboard.
    auto tus = [&](std::initializer_list<const char*> olaylar, std::function<void()> fn) {
        std::string cmd = tcl.command([fn = std::move(fn)](const tk::Args&) { fn(); }, p.tree);
        for (const char* olay : olaylar) tcl.bind(p.tree, olay, cmd, {}, true);
    };
    tus({"<Return>", "<KP_Enter>"}, [&p] { run(p, &Komutlar::duzenle); });
    tus({"<Delete>", "<KP_Delete>"}, [&p] { run(p, &Komutlar::sil); });
    tus({"<Control-c>", "<Control-C>"}, [&p] { kopyala(p); });
    tus({"<F5>"}, [&p] { tum_kayitlari_goster(p); });
    tus({"<Home>", "<KP_Home>", "<Control-Home>", "<Control-KP_Home>"},
        [&p] { ilk_ya_da_son(p, false); });
    tus({"<End>", "<KP_End>", "<Control-End>", "<Control-KP_End>"},
        [&p] { ilk_ya_da_son(p, true); });
}

}  // namespace ui
