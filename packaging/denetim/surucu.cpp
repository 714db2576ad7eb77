// SPDX-License-Identifier: GPL-3.0-or-later
#include "denetim/surucu.h"

#include <cstdio>
#include <cstdlib>

#include "app/uygulama.h"
#include "tk/turkce.h"

namespace surucu {

std::unique_ptr<tk::Interp> tk_baslat(const char* argv0) {
    std::string hata;
    std::unique_ptr<tk::Interp> tcl = tk::Interp::start(argv0, hata);
    if (!tcl) {
        std::fprintf(stderr, "Tk başlatılamadı: %s\n", hata.c_str());
        std::exit(2);
    }
    app::beklenmeyen_hatalari_bildir(*tcl);
    tk::turkce_diyaloglar(*tcl);
    return tcl;
}

// Each part needs the one before: the store takes the boxes, and the window takes the store. The
// commands are bound before kur runs, and the last update lets the window draw.
Program::Program(tk::Interp& tcl, const std::filesystem::path& home) {
    kutular = std::make_unique<ui::TkKutular>(tcl);
    depo = std::make_unique<store::Depo>(store::veri_klasoru_belirle(home).yol, *kutular);
    depo->yarim_kalanlari_temizle();
    pencere = std::make_unique<ui::AnaPencere>(ui::AnaPencere{tcl, *depo, {}, {}});
    ui::AnaPencere& p = *pencere;
    app::komutlari_bagla(p);
    p.kur();
    tcl.call({"update"});
}

namespace {

int sahte_kutu(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    auto* kayit = static_cast<std::vector<Kutu>*>(cd);
    Kutu k;
    std::string tur = "ok";
    // Options come in pairs after the command name; a last option without a value is passed over.
    for (int i = 1; i + 1 < objc; i += 2) {
        std::string secenek = tk::str(objv[i]), deger = tk::str(objv[i + 1]);
        if (secenek == "-icon") k.icon = deger;
        if (secenek == "-title") k.title = deger;
        if (secenek == "-message") k.message = deger;
        if (secenek == "-type") tur = deger;
    }
    kayit->push_back(k);
    // Only "yesno" is answered "yes"; another type, such as "okcancel", gets "ok".
    Tcl_SetObjResult(interp, tk::obj(tur == "yesno" ? "yes" : "ok"));
    return TCL_OK;
}

int sahte_dosya_secimi(ClientData cd, Tcl_Interp* interp, int, Tcl_Obj* const[]) {
    auto* yanitlar = static_cast<std::deque<std::string>*>(cd);
    std::string yanit;
    if (!yanitlar->empty()) {
        yanit = yanitlar->front();
        yanitlar->pop_front();
    }
    Tcl_SetObjResult(interp, tk::obj(yanit));
    return TCL_OK;
}

}  // namespace

KutuKaydi::KutuKaydi(tk::Interp& tcl) : tcl_(tcl) {
    Tcl_CreateObjCommand(tcl.raw(), "::tk_messageBox", sahte_kutu, &gosterilen, nullptr);
}
// The replaced command is not put back.
KutuKaydi::~KutuKaydi() { Tcl_DeleteCommand(tcl_.raw(), "::tk_messageBox"); }

DosyaSecimi::DosyaSecimi(tk::Interp& tcl) : tcl_(tcl) {
    Tcl_CreateObjCommand(tcl.raw(), "::tk_getOpenFile", sahte_dosya_secimi, &yanitlar, nullptr);
}
DosyaSecimi::~DosyaSecimi() { Tcl_DeleteCommand(tcl_.raw(), "::tk_getOpenFile"); }

}  // namespace surucu
