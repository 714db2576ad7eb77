// SPDX-License-Identifier: GPL-3.0-or-later
// The package check's import: builds the program's main window over the
// register in $HOME, loads the spreadsheet reader module from where the
// installed program looks for it, and imports one workbook through the
// import button, as a user would with the file dialog.
//
//   rudodedi-paket-denetimi /usr/bin/rudodedi TABLO.xlsx
//
// Exit status 0 when the rows reached the register and the list, else 1.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "denetim/surucu.h"
#include "io/okuyucu_modulu.h"

namespace fs = std::filesystem;

namespace {

int hata(const std::string& neden) {
    std::fprintf(stderr, "paket denetimi: %s\n", neden.c_str());
    return 1;
}

std::size_t satir_sayisi(tk::Interp& tcl, const std::string& tree) {
    return tcl.items(tcl.call_obj({tree, "children", ""})).size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return hata("kullanım: rudodedi-paket-denetimi PROGRAM TABLO");
    const fs::path program = fs::absolute(argv[1]);
    const fs::path tablo = fs::absolute(argv[2]);
    const char* home = std::getenv("HOME");
    if (!home || !*home) return hata("HOME boş");

    // The folders the installed program searches, in its order.
    const fs::path klasor = program.parent_path();
    const fs::path modul_klasoru = (klasor / ".." / "lib" / "rudodedi").lexically_normal();
    io::okuyucu_klasorleri_ayarla({klasor, modul_klasoru});

    std::unique_ptr<tk::Interp> tcl = surucu::tk_baslat("rudodedi");
    surucu::KutuKaydi kutular(*tcl);
    surucu::DosyaSecimi secim(*tcl);
    surucu::Program p(*tcl, home);
    const std::string& tree = p.pencere->tree;
    const std::size_t once = satir_sayisi(*tcl, tree);

    secim.yanitlar.push_back(tablo.string());
    tcl->call({".filtre.ice", "invoke"});
    tcl->call({"update"});

    for (const auto& k : kutular.gosterilen)
        std::printf("kutu [%s] %s: %s\n", k.icon.c_str(), k.title.c_str(), k.message.c_str());
    if (!secim.yanitlar.empty()) return hata("içe aktarma dosya seçimini açmadı");

    // Which file the reader came from.
    const io::ModulArayuzu* modul = io::tablo_okuyucu().arayuz;
    if (!modul) return hata("okuyucu modülü yüklenmedi");
    Dl_info bilgi{};
    if (!::dladdr(reinterpret_cast<void*>(modul->oku), &bilgi) || !bilgi.dli_fname)
        return hata("modülün dosyası bulunamadı");
    const fs::path modul_dosyasi = fs::canonical(bilgi.dli_fname);
    std::printf("modül: %s\n", modul_dosyasi.c_str());
    if (modul_dosyasi.parent_path() != fs::canonical(modul_klasoru))
        return hata("modül " + modul_klasoru.string() + " klasöründen yüklenmedi");

    if (kutular.gosterilen.empty() || kutular.gosterilen.back().title != "İçe Aktarma Tamamlandı")
        return hata("içe aktarma tamamlanmadı");
    const std::size_t sonra = satir_sayisi(*tcl, tree);
    const store::Okuma okuma = p.depo->verileri_oku();
    if (okuma.basarisiz) return hata("kayıt dosyası okunamadı");
    std::printf("liste: %zu satır önce, %zu satır sonra; dosyada %zu kayıt\n", once, sonra,
                okuma.kayitlar.size());
    if (sonra <= once || okuma.kayitlar.size() != sonra)
        return hata("içe aktarılan satırlar listede ya da dosyada yok");
    tcl->call({"destroy", "."});
    return 0;
}
