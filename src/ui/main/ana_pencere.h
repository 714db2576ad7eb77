// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: filter row, button row and the record list `tree`.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "store/depo.h"
#include "store/kayit.h"
#include "store/ogrenci.h"
#include "store/tarih.h"
#include "tk/tcl.h"
#include "ui/main/liste.h"
#include "ui/main/liste_ogeleri.h"

namespace ui {

inline constexpr auto GENISLIKLER =
    store::her_kolon([](const store::KolonTanimi& k) { return k.genislik; });

// Error boxes of the record store, shown as Tk message boxes over the main window.
class TkKutular : public store::Kutular {
  public:
    explicit TkKutular(tk::Interp& tcl) : tcl_(tcl) {}
    void hata(std::string_view baslik, std::string_view metin) override;
    bool soru(std::string_view baslik, std::string_view metin) override;

  private:
    tk::Interp& tcl_;
};

// What the buttons and the list's context menu run; the other parts of the
// program fill these in.
struct Komutlar {
    std::function<void()> tarih_filtre, rapor, disa_aktar, ice_aktar, yeni_kayit, duzenle, sil;
    std::function<void()> grafik_olay_tipi, grafik_uyari_sayisi, ogrenci_gecmisi;
};

struct AnaPencere {
    tk::Interp& tcl;
    store::Depo& depo;
    Komutlar komutlar;
    store::OgrenciDict ogrenci_dict;  // empty at start; only the import writes it

    const std::string root = ".";
    const std::string tree = ".liste.tree";
    const std::string arama_entry = ".filtre.anahtar";
    const std::string arama_alani_combo = ".filtre.alan";

    std::shared_ptr<ListeOnbellegi> onbellek = std::make_shared<ListeOnbellegi>();

    // Builds the window and fills the list with every record.
    void kur();

    // What the other windows use of the main window, besides
    // verileri_guncelle; its widgets stay its own.
    // The fields of the selected rows, topmost first.
    std::vector<store::Kayit> secili_kayitlar();
    // The topmost selected row's fields; nothing when no row is selected.
    std::optional<store::Kayit> ilk_secili_kayit();
    // The search field chosen in the filter row (VARSAYILAN_ALAN before the
    // row is built).
    std::string arama_alani();
    // Empties the keyword entry of the filter row.
    void arama_anahtarini_temizle();
    // The register file.
    const std::filesystem::path& kayit_dosyasi() const { return depo.DOSYA_ADI; }
};

// Shows in `tree` the rows of the register whose field at the searched
// position holds the keyword and whose date lies in the range, in file order,
// as if every row were deleted and those inserted. The file's bytes are
// compared with those last read.
void verileri_guncelle(AnaPencere& p, std::string_view filtre_anahtar = {},
                       std::string_view arama_alani = VARSAYILAN_ALAN,
                       std::optional<store::Tarih> baslangic_tarihi = std::nullopt,
                       std::optional<store::Tarih> bitis_tarihi = std::nullopt);

// verileri_guncelle with every record, for a read of the register the
// caller made (a good one, of the file as it is now) instead of a read of
// its own; ara runs now and then during the work.
void okumayla_guncelle(AnaPencere& p, store::Depo::TabloOkuma okuma,
                       const std::function<void()>& ara);

// The record a row of `tree` shows, with its texts as the file holds them:
// the row draws them on one line (tek_satir).
store::Kayit satir_kaydi(AnaPencere& p, const tk::Obj& item);

// Makes the list's row of the register's record kayit, found at position
// satir or else at the first position that holds it, the only selected
// row, focused and in view; where the filter hides it, every record is
// shown first, as "Süzgeci Kaldır" shows them. False when the register no
// longer holds kayit.
bool kaydi_sec(AnaPencere& p, std::size_t satir, const store::Kayit& kayit);

// "🔄 Tüm Kayıtları Göster/Yenile": every record, the search field kept.
void tum_kayitlari_goster(AnaPencere& p);

// The keyword filter bound to the entry and the search field box. It runs at
// every key release: an unchanged file signature stands for unchanged bytes.
void filtrele_komut(AnaPencere& p);

// Builds the main window, fills it and runs the event loop until it closes.
// A failure while the window is built or filled shows the box "Hata" over a
// hidden main window, which is then destroyed.
void ana_uygulama(AnaPencere& p);

}  // namespace ui
