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

// The store's boxes as the program shows them; its warnings with the
// warning icon.
class Kutular : public ui::TkKutular {
  public:
    explicit Kutular(tk::Interp& tcl) : ui::TkKutular(tcl), tcl_(tcl) {}
    void uyari(std::string_view baslik, std::string_view metin) override;
    // Enter answers no: every question of the store changes the file on yes.
    bool soru(std::string_view baslik, std::string_view metin) override;

  private:
    tk::Interp& tcl_;
};

// Takes the register's lock for the run. When another window of the program
// holds it, or the lock cannot be taken at all, says so in a box and answers
// false: this start then ends, having opened nothing for writing. A folder
// that may not be written lets the program run with every change refused.
bool calisma_kilidini_al(tk::Interp& tcl, store::Depo& depo);

// The start-up failure's text added to the error log in the working
// directory, never through a link at its name; false when it cannot be.
inline constexpr std::string_view BASLATMA_ETIKETI = "[BAŞLATMA HATASI]";
bool baslatma_hatasini_logla(const std::string& neden);

// The warning box that names the folder the register is kept in when it is
// not the one under Documents; nothing when uyari is empty.
void veri_klasoru_uyarisi(tk::Interp& tcl, const std::string& uyari);

// Tcl packages the windows load when first opened (charts, calendar).
inline const std::vector<std::string> GEREKLI_PAKETLER{"Plotchart", "widget::calendar", "snit"};

// The failure text when one of them cannot be found, else the empty text;
// nothing is loaded yet.
std::string eksik_paketler(tk::Interp& tcl, const std::vector<std::string>& paketler);

}  // namespace app
