// The program put together: every button and menu entry of the main window
// wired to its operation. Used by main and by the drivers that show the
// program's windows without a user.
#pragma once

#include <string>
#include <vector>

#include "ui/main/ana_pencere.h"

namespace app {

void komutlari_bagla(ui::AnaPencere& p);

// Tcl packages the windows load when first opened (charts, calendar).
inline const std::vector<std::string> GEREKLI_PAKETLER{"Plotchart", "widget::calendar", "snit"};

// The failure text when one of them cannot be found, else the empty text;
// nothing is loaded yet.
std::string eksik_paketler(tk::Interp& tcl, const std::vector<std::string>& paketler);

}  // namespace app
