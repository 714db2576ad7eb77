// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program's other windows open: transient for the main window,
// so that the window manager keeps them over it, and centred over it.
#pragma once

#include <string>

#include "tk/tcl.h"

namespace ui {

struct Kutu {
    int x = 0, y = 0, en = 0, boy = 0;
};

// A window manager's frame: its border (each side) and its title bar.
struct Cerceve {
    int kenar = 0, ust = 0;
};

// The frame's top-left corner for a window whose inside is en x boy,
// centred over the owner's inside and moved, where it must be, so that the
// window and its frame lie on the screen (a window larger than the screen
// keeps its top-left corner in view).
Kutu ortasina(const Kutu& sahip, int en, int boy, int ekran_en, int ekran_boy, Cerceve c);

// Makes top transient for the main window and places it over its centre;
// to be called once the window's widgets are in it.
void sahibin_ortasina_yerlestir(tk::Interp& tcl, const std::string& top,
                                const std::string& sahip = ".");

// Escape closes the window (for windows without typing to lose).
void escape_kapatir(tk::Interp& tcl, const std::string& top);

}  // namespace ui
