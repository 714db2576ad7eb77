// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/io/aktarim.h"

#include <algorithm>
#include <atomic>
#include <optional>

#include "io/disa_aktarma.h"
#include "io/ice_aktarma.h"
#include "io/okuyucu_modulu.h"
#include "platform/dosya.h"
#include "ui/io/eslestirme.h"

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
// read and the rows written. Its "İptal", Escape and its window manager's
// close stop the work until the register is being written; after that they
// do nothing, as the write is not to be broken off.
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
    // Set on this thread when the user stops the import; the work reads it.
    std::atomic<bool> iptal{false};

    // From here on the work is no longer stopped.
    void durdurulamaz() {
        durdurulabilir_ = false;
        if (acik_) p_.tcl.call({std::string(PENCERE) + ".cerceve.iptal", "state", "disabled"});
    }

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
            const std::string durdur = tcl.command([this](const tk::Args&) { durdur_(); }, PENCERE);
            tcl.call({"wm", "protocol", PENCERE, "WM_DELETE_WINDOW", durdur});
            const std::string f = std::string(PENCERE) + ".cerceve";
            tcl.call({"ttk::frame", f, "-padding", 12});
            tcl.call({"pack", f, "-fill", "both", "-expand", 1});
            tcl.call({"ttk::label", f + ".okunan", "-anchor", "w"});
            tcl.call({"ttk::label", f + ".yazilan", "-anchor", "w"});
            tcl.call({"ttk::progressbar", f + ".cubuk", "-length", 320, "-mode", "indeterminate"});
            for (const char* w : {".okunan", ".yazilan", ".cubuk"})
                tcl.call({"pack", f + w, "-fill", "x", "-pady", 3});
            tcl.call({"ttk::button", f + ".iptal", "-text", "İptal", "-command", durdur});
            tcl.call({"pack", f + ".iptal", "-side", "right", "-pady", 6});
            if (!durdurulabilir_) tcl.call({f + ".iptal", "state", "disabled"});
            tcl.bind(PENCERE, "<Escape>", durdur);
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
        // The window's own input goes through: its stop button.
        tcl.redraw_pending(PENCERE);
    }

    void durdur_() {
        if (!durdurulabilir_ || iptal) return;
        iptal = true;
        const std::string f = std::string(PENCERE) + ".cerceve";
        p_.tcl.call({f + ".iptal", "state", "disabled"});
        p_.tcl.call({f + ".okunan", "configure", "-text", "Durduruluyor…"});
    }

    static constexpr const char* PENCERE = ".ice_aktarma_ilerleme";
    ui::AnaPencere& p_;
    std::chrono::steady_clock::time_point bas_;
    bool acik_ = false, liste_ = false, durdurulabilir_ = true;
    std::size_t gosterilen_okunan_ = 0;
};

// A box of the import over the main window. Tk sizes a box by its text,
// and a window manager cuts a title wider than the window: the box is made
// wide enough for its title once it is up.
void kutu(ui::AnaPencere& p, std::string_view icon, std::string_view baslik,
          std::string_view metin) {
    tk::Interp& tcl = p.tcl;
    const std::string b(baslik);
    tcl.after(std::chrono::milliseconds(0), [&tcl, b] { basligi_sigdir(tcl, KUTU_PENCERESI, b); });
    tcl.message_box(icon, baslik, metin);
}

}  // namespace

void basligi_sigdir(tk::Interp& tcl, const std::string& pencere, const std::string& baslik) {
    if (tcl.call({"winfo", "exists", pencere}) != "1") return;
    // The title in a bold face, as window managers draw it, with room for
    // their icon and buttons.
    tk::Obj kalin = tcl.call_obj({"concat", tcl.call_obj({"font", "actual", "TkDefaultFont"}),
                                  tk::Obj(tk::list_obj({"-weight", "bold"}))});
    const int gereken =
        std::stoi(tcl.call({"font", "measure", kalin, "-displayof", pencere, baslik})) * 6 / 5 +
        160;
    tcl.call({"update", "idletasks"});
    const int genislik = std::stoi(tcl.call({"winfo", "reqwidth", pencere}));
    if (genislik >= gereken) return;
    tcl.call({"wm", "minsize", pencere, gereken, 1});
    const int x = std::stoi(tcl.call({"winfo", "rootx", pencere})) - (gereken - genislik) / 2;
    tcl.call({"wm", "geometry", pencere,
              "+" + std::to_string(std::max(0, x)) + "+" + tcl.call({"winfo", "rooty", pencere})});
}

void excelden_aktar(ui::AnaPencere& p) {
    const ModulArayuzu* modul = tablo_okuyucu().arayuz;
    if (!modul) {
        kutu(p, "error", "Eksik Bağımlılık", EKSIK_BAGIMLILIK);
        return;
    }
    const std::string dosya_yolu = p.tcl.call(
        {"tk_getOpenFile", "-title", "Excel/CSV'den Kayıt İçe Aktar", "-filetypes",
         dosya_turleri({{"Excel/CSV Dosyaları", "*.xlsx *.xls *.csv"}, {"Tüm Dosyalar", "*.*"}})});
    if (dosya_yolu.empty()) return;

    // Reading, turning rows into records and the append run on a thread of
    // their own while this one keeps the windows drawn. Meanwhile this
    // thread runs only: the redraws, the progress window's own buttons
    // ("İptal", its close button; every other input is dropped by
    // "tk busy"), and the program's timers (the main list filling part by
    // part, a report's pending redraw, the calendar's), none of which touches the
    // store or what the worker uses. The worker uses the file, today's date
    // (depo.bugun), identifiers (yeni_uuid, safe from any thread), its own
    // rows and student directory, and of the store only
    // satirlari_sessizce_ekle, which the store asserts no other call
    // overlaps. Until the register is written a stop leaves everything as
    // it was: the student directory takes this import's rows only then.

    Ilerleme ilerleme(p);
    Aktarim aktarim;
    KolonHaritasi harita;
    store::OgrenciDict yeni_ogrenciler;
    std::size_t degersiz_formul = 0;
    {
        OkumaAyari ayar;
        ayar.iptal = &ilerleme.iptal;
        ayar.sure_ms = XLS_SURESI.count();
        OkumaSonucu okuma =
            ilerleme.arka_planda([&] { return tablo_oku(dosya_yolu, *modul, ayar); });
        if (okuma.iptal_edildi || ilerleme.iptal) return;
        if (okuma.basarisiz) {
            ilerleme.kapat();
            kutu(p, "error", "Dosya Hatası", "Dosya okunamadı: " + okuma.hata);
            return;
        }
        degersiz_formul = okuma.degersiz_formul;
        ilerleme.okunan = okuma.tablo.satir_sayisi();
        harita = kolon_haritasi_coz(okuma.tablo.kolonlar);
        if (harita.onay_gerekir()) {
            ilerleme.kapat();
            std::optional<KolonHaritasi> secilen =
                kolonlari_eslestir(p, okuma.tablo, harita, degersiz_formul);
            if (!secilen) return;
            harita = *secilen;
        }
        aktarim = ilerleme.arka_planda([&] {
            return satirlari_aktar(
                okuma.tablo, harita, yeni_ogrenciler, p.depo.bugun, store::yeni_uuid,
                [&](std::size_t n) {
                    ilerleme.yazilan = n;
                    if (ILERLEME_KANCASI) ILERLEME_KANCASI(n, okuma.tablo.satir_sayisi());
                },
                &ilerleme.iptal);
        });
    }
    if (aktarim.iptal_edildi || ilerleme.iptal) return;
    ilerleme.durdurulamaz();
    for (auto& [no, ogrenci] : yeni_ogrenciler) p.ogrenci_dict[no] = std::move(ogrenci);
    if (aktarim.yeni_satirlar.empty()) {
        ilerleme.kapat();
        kutu(p, "warning", "Veri Yok",
             "Eklenecek geçerli satır bulunamadı." +
                 (degersiz_formul ? "\n" + formul_notu(degersiz_formul) : std::string()));
        return;
    }
    // A field the register could not read back would make the whole
    // register unreadable: nothing is written then.
    if (!aktarim.yazilamayan_alan.empty()) {
        ilerleme.kapat();
        kutu(p, "error", "Yazma Hatası",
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
        p.depo.uyarilari_goster();
        if (!yazilan && !p.depo.satirlari_ekle(aktarim.yeni_satirlar)) return;
        ilerleme.yazilan = static_cast<std::size_t>(aktarim.eklendi);
    } catch (const store::DosyaHatasi& e) {
        ilerleme.kapat();
        kutu(p, "error", "Yazma Hatası",
             std::string("Kayıtlar eklenirken hata oluştu: ") + e.what());
        return;
    }
    if (yazilan)
        ui::okumayla_guncelle(p, std::move(*yazilan), [&] { ilerleme.ara(); });
    else
        ui::verileri_guncelle(p);
    ilerleme.kapat();
    kutu(p, "info", OZET_BASLIGI, ozet_metni(aktarim, harita, degersiz_formul));
}

void verileri_disa_aktar(ui::AnaPencere& p) {
    const std::string dosya_hedefi =
        p.tcl.call({"tk_getSaveFile", "-title", "Kayıtları Dışa Aktar", "-defaultextension", ".csv",
                    "-filetypes", dosya_turleri({{"CSV Dosyaları", "*.csv"}}), "-initialfile",
                    disa_aktarma_dosya_adi(p.depo.bugun())});
    if (dosya_hedefi.empty()) return;
    try {
        dosya_kopyala(p.kayit_dosyasi(), platform::utf8_yol(dosya_hedefi));
    } catch (const KopyaHatasi& e) {
        p.tcl.message_box("error", "Hata",
                          e.bulunamadi
                              ? std::string("Kayıt dosyası bulunamadı. Lütfen önce bir "
                                            "kayıt ekleyin.")
                              : std::string("Dışa aktarma sırasında bir hata oluştu: ") + e.what());
    }
}

}  // namespace aktarim
