// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/filter/takvim.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "text/text.h"
#include "ui/filter/klavye.h"

namespace filter {
namespace {

tk::Obj words(std::initializer_list<std::string_view> items) {
    Tcl_Obj* l = Tcl_NewListObj(0, nullptr);
    for (auto s : items) Tcl_ListObjAppendElement(nullptr, l, tk::obj(s));
    return tk::Obj(l);
}

int sayi(tk::Interp& tcl, const char* ne, const std::string& w) {
    return std::stoi(tcl.call({"winfo", ne, w}));
}

// What the calendar window's handlers share; it lives as long as the window.
struct TakvimPenceresi {
    tk::Interp& tcl;
    std::string top, cal, entry, sahip, gun_degiskeni;

    // A redraw the calendar has left for idle time would find it gone.
    void kapat() {
        tcl.call({"update", "idletasks"});
        tcl.call({"destroy", top});
        if (tcl.call({"winfo", "exists", sahip}) != "1") return;
        tcl.call({"grab", "set", sahip});
        if (tcl.call({"winfo", "exists", entry}) == "1") tcl.call({"focus", entry});
    }
};

// The calendar goes on with its own work after it hands a day over: the
// window goes from the event loop.
void sec(const std::shared_ptr<TakvimPenceresi>& w, const std::string& gun) {
    w->tcl.call({w->entry, "delete", 0, "end"});
    w->tcl.call({w->entry, "insert", 0, gun});
    w->tcl.after(std::chrono::milliseconds(0), [w] {
        if (w->tcl.call({"winfo", "exists", w->top}) == "1") w->kapat();
    });
}

// Under the entry, moved where it must be so that it lies on the screen.
void entry_altina_yerlestir(tk::Interp& tcl, const std::string& top, const std::string& entry) {
    tcl.call({"wm", "withdraw", top});
    tcl.call({"update", "idletasks"});
    int en = sayi(tcl, "reqwidth", top), boy = sayi(tcl, "reqheight", top);
    int ekran_en = sayi(tcl, "screenwidth", top), ekran_boy = sayi(tcl, "screenheight", top);
    int x = sayi(tcl, "rootx", entry);
    int y = sayi(tcl, "rooty", entry) + sayi(tcl, "height", entry) + 2;
    // Room for a window manager's frame below and to the right.
    constexpr int PAY = 40;
    if (y + boy + PAY > ekran_boy) y = sayi(tcl, "rooty", entry) - boy - PAY;
    x = std::max(0, std::min(x, ekran_en - en - PAY));
    y = std::max(0, std::min(y, ekran_boy - boy - PAY));
    tcl.call({"wm", "geometry", top, "+" + std::to_string(x) + "+" + std::to_string(y)});
    tcl.call({"wm", "deiconify", top});
}

}  // namespace

void takvim_turkcesini_duzelt(tk::Interp& tcl) {
    const std::string langs = "::widget::calendar::LANGS";
    tcl.call(
        {"set", langs + "(weekdays,tr)", words({"Paz", "Pzt", "Sal", "Çar", "Per", "Cum", "Cmt"})});
    tcl.call({"set", langs + "(mn,tr)",
              words({".", "Ocak", "Şubat", "Mart", "Nisan", "Mayıs", "Haziran", "Temmuz", "Ağustos",
                     "Eylül", "Ekim", "Kasım", "Aralık"})});
    tcl.call({"set", langs + "(today,tr)", "Bugün:"});
}

void takvim_olustur(tk::Interp& tcl, const std::string& path, const std::string& gun_degiskeni) {
    tcl.call({"package", "require", "widget::calendar"});
    takvim_turkcesini_duzelt(tcl);
    // The format comes before the variable, whose day is read in it.
    std::vector<tk::Word> komut{"widget::calendar", path, "-dateformat", "%d-%m-%Y",
                                "-language",        "tr", "-font",       "TkDefaultFont",
                                "-enablecmdonkey",  0};
    if (!gun_degiskeni.empty()) {
        komut.emplace_back("-textvariable");
        komut.emplace_back(gun_degiskeni);
    }
    tcl.call(komut);
}

std::string takvim_penceresi(tk::Interp& tcl, const std::string& entry, const std::string& sahip,
                             store::Tarih bugun) {
    static unsigned n = 0;
    ++n;
    auto w =
        std::make_shared<TakvimPenceresi>(TakvimPenceresi{tcl,
                                                          sahip + ".takvim" + std::to_string(n),
                                                          {},
                                                          entry,
                                                          sahip,
                                                          "::rd::takvim_gunu" + std::to_string(n)});
    const std::string& top = w->top;
    w->cal = top + ".cal";

    std::optional<store::Tarih> gun =
        store::yazilan_tarih_parse(text::trim(tcl.call({entry, "get"})));
    tcl.call({"set", w->gun_degiskeni, store::tarih_metni(gun.value_or(bugun))});

    tcl.call({"toplevel", top});
    tcl.call({"wm", "title", top, TAKVIM_BASLIGI});
    tcl.call({"wm", "transient", top, sahip});
    tcl.call({"wm", "resizable", top, 0, 0});
    // Wide enough for a title bar to show the title whole.
    tcl.call({"wm", "minsize", top, 330, 1});
    takvim_olustur(tcl, w->cal, w->gun_degiskeni);
    // The day's variable goes with the calendar, once it no longer watches it.
    std::string sil = tcl.command(
        [&tcl, v = w->gun_degiskeni](const tk::Args&) {
            tcl.after(std::chrono::milliseconds(0), [&tcl, v] {
                tcl.call({"unset", "-nocomplain", v});
            });
        },
        top);
    tcl.bind(w->cal, "<Destroy>", sil);
    tcl.call({"pack", w->cal, "-padx", 10, "-pady", tk::Obj(words({"10", "5"}))});
    // Whatever chooses a day, the calendar hands it over in its form.
    tcl.call({w->cal, "configure", "-command",
              tcl.command([w](const tk::Args& a) { sec(w, a.at(0)); }, top)});

    const std::string butonlar = top + ".butonlar";
    tcl.call({"ttk::frame", butonlar});
    tcl.call({"pack", butonlar, "-pady", tk::Obj(words({"5", "10"}))});
    const std::string al = butonlar + ".al", vazgec = butonlar + ".vazgec";
    tcl.call({"ttk::button", al, "-text", "Tarihi Al", "-command",
              tcl.command(
                  [w](const tk::Args&) {
                      sec(w, w->tcl.call({w->cal, "get"}));
                  },
                  top)});
    std::string kapat = tcl.command([w](const tk::Args&) { w->kapat(); }, top);
    tcl.call({"ttk::button", vazgec, "-text", "Vazgeç", "-command", kapat});
    for (const std::string& b : {al, vazgec}) {
        tcl.call({"pack", b, "-side", "left", "-padx", 5});
        enter_basar_bagla(tcl, b);
    }
    tcl.bind(top, "<Escape>", kapat);
    tcl.call({"wm", "protocol", top, "WM_DELETE_WINDOW", kapat});

    entry_altina_yerlestir(tcl, top, entry);
    tcl.call({"grab", "set", top});
    tcl.call({"focus", w->cal});
    return top;
}

}  // namespace filter
