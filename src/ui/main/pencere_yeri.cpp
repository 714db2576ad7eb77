// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/pencere_yeri.h"

#include <algorithm>
#include <cstdio>

namespace ui {

Kutu ortasina(const Kutu& sahip, int en, int boy, int ekran_en, int ekran_boy, Cerceve c) {
    int x = sahip.x + (sahip.en - en) / 2 - c.kenar;
    int y = sahip.y + (sahip.boy - boy) / 2 - c.ust;
    x = std::max(0, std::min(x, ekran_en - en - 2 * c.kenar));
    y = std::max(0, std::min(y, ekran_boy - boy - c.ust - c.kenar));
    return Kutu{x, y, en + 2 * c.kenar, boy + c.ust + c.kenar};
}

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
        // gets one alike. `wm geometry` gives the frame's corner.
        int fx = 0, fy = 0;
        std::string g = tcl.call({"wm", "geometry", sahip});
        if (std::sscanf(g.c_str(), "%*dx%*d+%d+%d", &fx, &fy) == 2)
            c = Cerceve{std::max(0, s.x - fx), std::max(0, s.y - fy)};
    } else {
        // An owner that is not shown has no place: use the screen.
        s = Kutu{0, 0, sayi("screenwidth", sahip), sayi("screenheight", sahip)};
    }
    Kutu k = ortasina(s, sayi("reqwidth", top), sayi("reqheight", top), sayi("screenwidth", top),
                      sayi("screenheight", top), c);
    tcl.call({"wm", "geometry", top, "+" + std::to_string(k.x) + "+" + std::to_string(k.y)});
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
