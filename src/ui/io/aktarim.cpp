// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/io/aktarim.h"

#include <algorithm>
#include <atomic>
#include <optional>

#include "io/disa_aktarma.h"
#include "io/ice_aktarma.h"
#include "io/okuyucu_modulu.h"

namespace aktarim {
using namespace io;
namespace {

const char* const EKSIK_BAGIMLILIK =
    "Excel/CSV içe aktarma bileşeni yüklenemedi: liborcus ve FreeXL kitaplıkları gerekir.\n"
    "Kurmak için: sudo apt-get install liborcus-parser-0.17-0 libfreexl1";

// A -filetypes value: a list of {label patterns} pairs.
tk::Obj dosya_turleri(std::initializer_list<std::pair<const char*, const char*>> turler) {
    Tcl_Obj* liste = Tcl_NewListObj(0, nullptr);
    for (const auto& [etiket, desenler] : turler) {
        Tcl_Obj* cift[2] = {tk::obj(etiket), tk::obj(desenler)};
        Tcl_ListObjAppendElement(nullptr, liste, Tcl_NewListObj(2, cift));
    }
    return tk::Obj(liste);
}

// The progress window of an import: it appears only once the work has taken
// ILERLEME_GECIKMESI, with the main window held busy, and shows the rows
// read and the rows written. Its window manager's close does nothing.
class Ilerleme {
  public:
    explicit Ilerleme(ui::AnaPencere& p) : p_(p), bas_(std::chrono::steady_clock::now()) {}
    ~Ilerleme() {
        try {
            kapat();
        } catch (const tk::Error&) {
        }
    }
    Ilerleme(const Ilerleme&) = delete;
    Ilerleme& operator=(const Ilerleme&) = delete;

    static constexpr std::size_t BILINMIYOR = static_cast<std::size_t>(-1);
    std::atomic<std::size_t> okunan{BILINMIYOR}, yazilan{0};

    // Runs is on a thread of its own and keeps the windows drawn until it
    // is done; its result, or what it threw.
    template <class F>
    auto arka_planda(F&& is) {
        return tk::run_beside(
            std::forward<F>(is), [this] { goster(); }, std::chrono::milliseconds(40));
    }

    // Work on this thread calls this now and then: the windows are drawn,
    // with the bar moving to and fro once the rows are written.
    void ara() {
        if (acik_ && !liste_) {
            liste_ = true;
            const std::string cubuk = std::string(PENCERE) + ".cerceve.cubuk";
            p_.tcl.call({cubuk, "configure", "-mode", "indeterminate"});
            p_.tcl.call({cubuk, "start", 15});
        }
        goster();
    }

    // Before a box: the box stands alone over the main window.
    void kapat() {
        if (!acik_) return;
        acik_ = false;
        p_.tcl.call({"destroy", PENCERE});
        p_.tcl.call({"tk", "busy", "forget", p_.root});
    }

  private:
    void goster() {
        tk::Interp& tcl = p_.tcl;
        if (!acik_) {
            if (std::chrono::steady_clock::now() - bas_ < ILERLEME_GECIKMESI) return;
            acik_ = true;
            tcl.call({"tk", "busy", "hold", p_.root});
            tcl.call({"toplevel", PENCERE});
            tcl.call({"wm", "withdraw", PENCERE});
            tcl.call({"wm", "title", PENCERE, "İçe Aktarılıyor"});
            tcl.call({"wm", "transient", PENCERE, p_.root});
            tcl.call({"wm", "resizable", PENCERE, 0, 0});
            tcl.call({"wm", "protocol", PENCERE, "WM_DELETE_WINDOW",
                      tcl.command([](const tk::Args&) {}, PENCERE)});
            const std::string f = std::string(PENCERE) + ".cerceve";
            tcl.call({"ttk::frame", f, "-padding", 12});
            tcl.call({"pack", f, "-fill", "both", "-expand", 1});
            tcl.call({"ttk::label", f + ".okunan", "-anchor", "w"});
            tcl.call({"ttk::label", f + ".yazilan", "-anchor", "w"});
            tcl.call({"ttk::progressbar", f + ".cubuk", "-length", 320, "-mode", "indeterminate"});
            for (const char* w : {".okunan", ".yazilan", ".cubuk"})
                tcl.call({"pack", f + w, "-fill", "x", "-pady", 3});
            tcl.call({f + ".cubuk", "start", 15});
            tcl.call({"update", "idletasks"});
            // Over the middle of the main window.
            auto sayi = [&](const char* ne, const std::string& w) {
                return std::stoi(tcl.call({"winfo", ne, w}));
            };
            int x =
                sayi("rootx", p_.root) + (sayi("width", p_.root) - sayi("reqwidth", PENCERE)) / 2;
            int y =
                sayi("rooty", p_.root) + (sayi("height", p_.root) - sayi("reqheight", PENCERE)) / 2;
            tcl.call({"wm", "geometry", PENCERE,
                      "+" + std::to_string(std::max(0, x)) + "+" + std::to_string(std::max(0, y))});
            tcl.call({"wm", "deiconify", PENCERE});
            gosterilen_okunan_ = BILINMIYOR - 1;
        }
        const std::string f = std::string(PENCERE) + ".cerceve";
        const std::size_t n = okunan, m = yazilan;
        if (n != gosterilen_okunan_) {
            gosterilen_okunan_ = n;
            const bool bilinir = n != BILINMIYOR;
            tcl.call({f + ".okunan", "configure", "-text",
                      bilinir ? "Okunan satır: " + std::to_string(n) : "Dosya okunuyor…"});
            if (bilinir) {
                tcl.call({f + ".cubuk", "stop"});
                tcl.call({f + ".cubuk", "configure", "-mode", "determinate", "-maximum",
                          static_cast<int>(std::max<std::size_t>(n, 1))});
            }
        }
        tcl.call({f + ".yazilan", "configure", "-text", "Yazılan satır: " + std::to_string(m)});
        if (n != BILINMIYOR && !liste_)
            tcl.call({f + ".cubuk", "configure", "-value", static_cast<int>(m)});
        tcl.redraw_pending();
    }

    static constexpr const char* PENCERE = ".ice_aktarma_ilerleme";
    ui::AnaPencere& p_;
    std::chrono::steady_clock::time_point bas_;
    bool acik_ = false, liste_ = false;
    std::size_t gosterilen_okunan_ = 0;
};

}  // namespace

void excelden_aktar(ui::AnaPencere& p) {
    const ModulArayuzu* modul = tablo_okuyucu().arayuz;
    if (!modul) {
        p.tcl.message_box("error", "Eksik Bağımlılık", EKSIK_BAGIMLILIK);
        return;
    }
    const std::string dosya_yolu = p.tcl.call(
        {"tk_getOpenFile", "-title", "Excel/CSV'den Kayıt İçe Aktar", "-filetypes",
         dosya_turleri({{"Excel/CSV Dosyaları", "*.xlsx *.xls *.csv"}, {"Tüm Dosyalar", "*.*"}})});
    if (dosya_yolu.empty()) return;

    // Reading and turning rows into records run on a thread of their own
    // while the window shows how far they got. Nothing else touches what
    // they use meanwhile: the user's input is dropped.

    Ilerleme ilerleme(p);
    Aktarim aktarim;
    {
        OkumaSonucu okuma = ilerleme.arka_planda([&] { return tablo_oku(dosya_yolu, *modul); });
        if (okuma.basarisiz) {
            ilerleme.kapat();
            p.tcl.message_box("error", "Dosya Hatası", "Dosya okunamadı: " + okuma.hata);
            return;
        }
        ilerleme.okunan = okuma.tablo.satir_sayisi();
        KolonHaritasi harita = kolon_haritasi_coz(okuma.tablo.kolonlar);
        if (!harita.eksik_kolonlar.empty()) {
            ilerleme.kapat();
            p.tcl.message_box("info", "Eksik Kolonlar Eklendi",
                              eksik_kolonlar_mesaji(harita.eksik_kolonlar));
        }
        aktarim = ilerleme.arka_planda([&] {
            return satirlari_aktar(okuma.tablo, harita, p.ogrenci_dict, p.depo.bugun,
                                   store::yeni_uuid, [&](std::size_t n) { ilerleme.yazilan = n; });
        });
    }
    if (aktarim.yeni_satirlar.empty()) {
        ilerleme.kapat();
        p.tcl.message_box("warning", "Veri Yok", "Eklenecek geçerli satır bulunamadı.");
        return;
    }
    // A field the register could not read back would make the whole
    // register unreadable: nothing is written then.
    if (!aktarim.yazilamayan_alan.empty()) {
        ilerleme.kapat();
        p.tcl.message_box("error", "Yazma Hatası",
                          "Kayıtlar eklenirken hata oluştu: " + aktarim.yazilamayan_alan);
        return;
    }
    try {
        p.depo.dosyayi_olustur();
    } catch (const store::DosyaHatasi&) {
        return;  // its box and log line have told the user
    }
    std::optional<store::Depo::TabloOkuma> yazilan;
    try {
        // The append and the read of what it wrote also run beside the
        // window. A register that would need a box or a question is left
        // to this thread, where a register that does not read shows its
        // box and nothing is added.
        yazilan = ilerleme.arka_planda(
            [&] { return p.depo.satirlari_sessizce_ekle(aktarim.yeni_satirlar); });
        if (!yazilan && !p.depo.satirlari_ekle(aktarim.yeni_satirlar)) return;
        ilerleme.yazilan = static_cast<std::size_t>(aktarim.eklendi);
    } catch (const store::DosyaHatasi& e) {
        ilerleme.kapat();
        p.tcl.message_box("error", "Yazma Hatası",
                          std::string("Kayıtlar eklenirken hata oluştu: ") + e.what());
        return;
    }
    if (yazilan)
        ui::okumayla_guncelle(p, std::move(*yazilan), [&] { ilerleme.ara(); });
    else
        ui::verileri_guncelle(p);
    ilerleme.kapat();
    p.tcl.message_box("info", "İçe Aktarma Tamamlandı",
                      ozet_metni(aktarim.eklendi, aktarim.hatali, aktarim.tarihi_okunamayan));
}

void verileri_disa_aktar(ui::AnaPencere& p) {
    const std::string dosya_hedefi =
        p.tcl.call({"tk_getSaveFile", "-title", "Kayıtları Dışa Aktar", "-defaultextension", ".csv",
                    "-filetypes", dosya_turleri({{"CSV Dosyaları", "*.csv"}}), "-initialfile",
                    disa_aktarma_dosya_adi(p.depo.bugun())});
    if (dosya_hedefi.empty()) return;
    try {
        dosya_kopyala(p.kayit_dosyasi(), dosya_hedefi);
    } catch (const KopyaHatasi& e) {
        p.tcl.message_box("error", "Hata",
                          e.bulunamadi
                              ? std::string("Kayıt dosyası bulunamadı. Lütfen önce bir "
                                            "kayıt ekleyin.")
                              : std::string("Dışa aktarma sırasında bir hata oluştu: ") + e.what());
    }
}

}  // namespace aktarim
