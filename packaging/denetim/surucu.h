// SPDX-License-Identifier: GPL-3.0-or-later
// What the package check and the screenshot driver share: the program's main
// window built as the program builds it, and stand-ins for the dialogs that
// would wait for a user.
#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "store/depo.h"
#include "tk/tcl.h"
#include "ui/main/ana_pencere.h"

namespace surucu {

// The main window over the register of `home`, with every button and menu
// entry wired to the same operation as in the program.
struct Program {
    Program(tk::Interp& tcl, const std::filesystem::path& home);
    std::unique_ptr<ui::TkKutular> kutular;
    std::unique_ptr<store::Depo> depo;
    std::unique_ptr<ui::AnaPencere> pencere;
};

// Starts Tcl and Tk, or ends the process with the toolkit's reason.
std::unique_ptr<tk::Interp> tk_baslat(const char* argv0);

struct Kutu {
    std::string icon, title, message;
};

// Replaces tk_messageBox while it lives: every box is recorded and answered
// "ok" (or "yes" for a question).
class KutuKaydi {
  public:
    explicit KutuKaydi(tk::Interp& tcl);
    ~KutuKaydi();
    std::vector<Kutu> gosterilen;

  private:
    tk::Interp& tcl_;
};

// Replaces tk_getOpenFile: each call answers the next path of the queue,
// then the empty text (cancelled).
class DosyaSecimi {
  public:
    explicit DosyaSecimi(tk::Interp& tcl);
    ~DosyaSecimi();
    std::deque<std::string> yanitlar;

  private:
    tk::Interp& tcl_;
};

}  // namespace surucu
