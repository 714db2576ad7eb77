// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uygulama.h"

#include <algorithm>
#include <cstdio>

#include "store/depo.h"
#include "ui/filter/tarih_filtre.h"
#include "ui/forms/formlar.h"
#include "ui/io/aktarim.h"
#include "ui/main/yazi_tipleri.h"
#include "ui/reports/raporlar.h"

namespace app {

// Connects the main window's commands to the dialogs, reports and transfers behind them, and
// reports what can go wrong around start-up. The command lambdas are stored in the window itself
// and hold a reference to it, so the window must stay at the same address while they are in use.
// Problems go to the error log, to a box or back to the caller as text. Wherever the log is
// written, its own failure is caught, so that it cannot stop the message to the user.
void komutlari_bagla(ui::AnaPencere& p) {
    p.komutlar = ui::Komutlar{
        .tarih_filtre = [&p] { filter::tarih_filtre_penceresi(p); },
        .rapor = [&p] { reports::rapor_goster(p); },
        .disa_aktar = [&p] { aktarim::verileri_disa_aktar(p); },
        .ice_aktar = [&p] { aktarim::excelden_aktar(p); },
        .yeni_kayit = [&p] { forms::yeni_kayit_penceresi(p); },
        .duzenle = [&p] { forms::kayit_duzenle_penceresi(p); },
        .sil = [&p] { forms::kayit_sil_komut(p); },
        .grafik_olay_tipi = [&p] { reports::grafik_olay_tipi(p); },
        .grafik_uyari_sayisi = [&p] { reports::grafik_uyari_sayisi(p); },
        .ogrenci_gecmisi =
            [&p] { reports::ogrenci_gecmisi(p, reports::GecmisCagiran::baglam_menusu); },
    };
}

void beklenmeyen_hatalari_bildir(tk::Interp& tcl) {
    // The handler keeps a reference to the interpreter it is registered with. It logs before it
    // opens the box, so the entry is already written while the box waits for the user.
    tcl.on_failure([&tcl](std::string_view hata) {
        try {
            store::hata_logla(BEKLENMEYEN_ETIKETI, hata);
        } catch (const store::LogHatasi& e) {
            // The box still tells the user; the log's own failure goes to stderr.
            std::fprintf(stderr, "rudodedi: %s\n", e.what());
        }
        tcl.message_box("error", "Beklenmeyen Hata", hata);
    });
}

void Kutular::uyari(std::string_view baslik, std::string_view metin) {
    tcl_.message_box("warning", baslik, metin, "ok", ".");
}

// The last argument makes "no" the default button, and any answer other than "yes" counts as no.
bool Kutular::soru(std::string_view baslik, std::string_view metin) {
    return tcl_.message_box("question", baslik, metin, "yesno", ".", "no") == "yes";
}

bool calisma_kilidini_al(tk::Interp& tcl, store::Depo& depo) {
    switch (depo.calisma_kilidini_al()) {
        case store::Depo::KilitDurumu::alindi:
        case store::Depo::KilitDurumu::salt_okunur:
            return true;
        case store::Depo::KilitDurumu::baskasinda:
            ui::yazi_tiplerini_kur(tcl);  // the box in the program's fonts, as every other
            tcl.call({"wm", "withdraw", "."});
            tcl.message_box("info", "Program Zaten Açık",
                            "Kayıt dosyası başka bir pencerede açık: " + depo.DOSYA_ADI.string() +
                                ". Lütfen o pencereyi kullanın.",
                            "ok", ".");
            return false;
        // Leaves the switch for the failure path below, which logs the reason and shows it in
        // full.
        case store::Depo::KilitDurumu::alinamadi:
            break;
    }
    ui::yazi_tiplerini_kur(tcl);
    tcl.call({"wm", "withdraw", "."});
    try {
        // One line: the reason without the advice, its path joined again.
        std::string satir = depo.kilit_hatasi().substr(0, depo.kilit_hatasi().find("\n\n"));
        // Each pass removes one newline that stands before a slash, then the other newlines become
        // spaces: "a:\n/home/u\n/x\nb" ends as "a:/home/u/x b".
        for (std::size_t i; (i = satir.find("\n/")) != std::string::npos;) satir.erase(i, 1);
        std::replace(satir.begin(), satir.end(), '\n', ' ');
        store::hata_logla(BASLATMA_ETIKETI, satir);
    } catch (const store::LogHatasi& e) {
        std::fprintf(stderr, "rudodedi: %s\n", e.what());
    }
    tcl.message_box("error", "Kilit Dosyası Açılamıyor", depo.kilit_hatasi(), "ok", ".");
    return false;
}

// The Windows font loader calls this while static objects are being initialised, where an escaping
// exception would end the program; a log failure is therefore turned into false.
bool baslatma_hatasini_logla(const std::string& neden) {
    try {
        store::hata_logla(BASLATMA_ETIKETI, neden);
        return true;
    } catch (const store::LogHatasi&) {
        return false;
    }
}

void veri_klasoru_uyarisi(tk::Interp& tcl, const std::string& uyari) {
    if (uyari.empty()) return;
    ui::yazi_tiplerini_kur(tcl);        // the box in the program's fonts, as every other
    tcl.call({"wm", "withdraw", "."});  // the main window is shown once built
    tcl.message_box("warning", "Veri Klasörü", uyari, "ok", ".");
}

std::string eksik_paketler(tk::Interp& tcl, const std::vector<std::string>& paketler) {
    // A failed lookup makes Tcl read every package index, once; afterwards
    // the versions of every installed package are known.
    try {
        tcl.call({"package", "require", "rudodedi::olmayan-paket"});
    } catch (const tk::Error&) {
    }
    // Asking for a package's versions loads nothing, and an empty answer marks it as missing. With
    // Plotchart and snit absent this becomes "Plotchart, snit".
    std::string eksik;
    for (const auto& p : paketler)
        if (tcl.call({"package", "versions", p}).empty()) eksik += (eksik.empty() ? "" : ", ") + p;
    return eksik.empty() ? "" : "Tcl paketleri bulunamadı: " + eksik + " (Debian: tklib, tcllib)";
}

}  // namespace app
