// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/pencere_yeri.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

namespace ui {

Kutu ortasina(const Kutu& sahip, int en, int boy, int ekran_en, int ekran_boy, Cerceve c) {
    int x = sahip.x + (sahip.en - en) / 2 - c.kenar;
    int y = sahip.y + (sahip.boy - boy) / 2 - c.ust;
    x = std::max(0, std::min(x, ekran_en - en - 2 * c.kenar));
    y = std::max(0, std::min(y, ekran_boy - boy - c.ust - c.kenar));
    return Kutu{x, y, en + 2 * c.kenar, boy + c.ust + c.kenar};
}

namespace {

// A frame as big as this is a window manager's; a larger one is a
// position Tk has not learnt yet (some window managers place a window
// without telling Tk where its frame went).
bool olasi(const Cerceve& c) { return c.kenar >= 0 && c.kenar <= 40 && c.ust >= 0 && c.ust <= 120; }

// The frame the window manager gave the last window placed here, as
// measured once it showed: the windows of one program get alike frames.
std::optional<Cerceve> olculen_cerceve;

}  // namespace

void sahibin_ortasina_yerlestir(tk::Interp& tcl, const std::string& top, const std::string& sahip) {
    auto sayi = [&](const char* ne, const std::string& w) {
        return std::stoi(tcl.call({"winfo", ne, w}));
    };
    tcl.call({"wm", "transient", top, sahip});
    tcl.call({"wm", "withdraw", top});
    tcl.call({"update", "idletasks"});
    Kutu s{sayi("rootx", sahip), sayi("rooty", sahip), sayi("width", sahip), sayi("height", sahip)};
    Cerceve c;
    if (tcl.call({"winfo", "ismapped", sahip}) == "1") {
        // The owner's frame, as the window manager drew it: the new window
        // gets one alike. `wm geometry` gives the frame's corner, where Tk
        // knows it.
        int fx = 0, fy = 0;
        std::string g = tcl.call({"wm", "geometry", sahip});
        if (std::sscanf(g.c_str(), "%*dx%*d+%d+%d", &fx, &fy) == 2) c = Cerceve{s.x - fx, s.y - fy};
        if (!olasi(c)) c = olculen_cerceve.value_or(Cerceve{});
    } else {
        // An owner that is not shown has no place: use the screen.
        s = Kutu{0, 0, sayi("screenwidth", sahip), sayi("screenheight", sahip)};
        c = olculen_cerceve.value_or(Cerceve{});
    }
    const int en = sayi("reqwidth", top), boy = sayi("reqheight", top);
    const int ekran_en = sayi("screenwidth", top), ekran_boy = sayi("screenheight", top);
    auto yerlestir = [&tcl, top](const Kutu& k) {
        tcl.call({"wm", "geometry", top, "+" + std::to_string(k.x) + "+" + std::to_string(k.y)});
    };
    const Kutu k = ortasina(s, en, boy, ekran_en, ekran_boy, c);
    yerlestir(k);
    // Once the window manager has framed it, the frame the window got is
    // known: where it is not the one assumed, the window moves to where
    // that frame centres it, and the next windows assume it from the
    // start. Only at first: later the user may move the window.
    struct Izleme {
        bool bitti = false;
        std::chrono::steady_clock::time_point bas = std::chrono::steady_clock::now();
    };
    auto iz = std::make_shared<Izleme>();
    std::string olc = tcl.command(
        [&tcl, top, s, en, boy, ekran_en, ekran_boy, c, k, iz, yerlestir](const tk::Args& a) {
            if (iz->bitti || a.empty() || a[0] != top) return;
            if (std::chrono::steady_clock::now() - iz->bas > std::chrono::seconds(1)) {
                iz->bitti = true;
                return;
            }
            const bool cerceveli = tcl.call({"wm", "frame", top}) != tcl.call({"winfo", "id", top});
            const Cerceve olcu{std::stoi(tcl.call({"winfo", "rootx", top})) - k.x,
                               std::stoi(tcl.call({"winfo", "rooty", top})) - k.y};
            // Not framed yet, or framed where the window was not asked to go.
            if (!cerceveli || !olasi(olcu) || (olcu.kenar == 0 && olcu.ust == 0)) return;
            iz->bitti = true;
            olculen_cerceve = olcu;
            if (olcu.kenar != c.kenar || olcu.ust != c.ust)
                // Moved from the event loop: a move asked for while the
                // window manager's own placing is being handled is lost.
                tcl.after(
                    std::chrono::milliseconds(0),
                    [&tcl, top, yerlestir, k2 = ortasina(s, en, boy, ekran_en, ekran_boy, olcu)] {
                        if (tcl.call({"winfo", "exists", top}) == "1") yerlestir(k2);
                    });
        },
        top);
    for (const char* olay : {"<Map>", "<Configure>"})
        tcl.call({"bind", top, olay, "+" + olc + " %W"});
    tcl.call({"wm", "deiconify", top});
}

void escape_kapatir(tk::Interp& tcl, const std::string& top) {
    std::string kapat = tcl.command(
        [&tcl, top](const tk::Args&) {
            tcl.call({"destroy", top});
        },
        top);
    tcl.bind(top, "<Escape>", kapat);
}

}  // namespace ui
