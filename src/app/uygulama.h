// SPDX-License-Identifier: GPL-3.0-or-later
// The program put together: every button and menu entry of the main window
// wired to its operation. Used by main and by the drivers that show the
// program's windows without a user.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/main/ana_pencere.h"

namespace app {

void komutlari_bagla(ui::AnaPencere& p);

// A failure that leaves a handler, and a background error of Tk, is logged
// under "[BEKLENMEYEN HATA]" and shown in the box "Beklenmeyen Hata".
void beklenmeyen_hatalari_bildir(tk::Interp& tcl);
inline constexpr std::string_view BEKLENMEYEN_ETIKETI = "[BEKLENMEYEN HATA]";

// Takes the register's lock for the run. When another window of the program
// holds it, says so in a box and answers false: this start then ends.
bool calisma_kilidini_al(tk::Interp& tcl, store::Depo& depo);

// The warning box that names the folder the register is kept in when it is
// not the one under Documents; nothing when uyari is empty.
void veri_klasoru_uyarisi(tk::Interp& tcl, const std::string& uyari);

// Tcl packages the windows load when first opened (charts, calendar).
inline const std::vector<std::string> GEREKLI_PAKETLER{"Plotchart", "widget::calendar", "snit"};

// The failure text when one of them cannot be found, else the empty text;
// nothing is loaded yet.
std::string eksik_paketler(tk::Interp& tcl, const std::vector<std::string>& paketler);

}  // namespace app
