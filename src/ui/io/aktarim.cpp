// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/io/aktarim.h"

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

    Aktarim aktarim;
    {
        OkumaSonucu okuma = tablo_oku(dosya_yolu, *modul);
        if (okuma.basarisiz) {
            p.tcl.message_box("error", "Dosya Hatası", "Dosya okunamadı: " + okuma.hata);
            return;
        }
        KolonHaritasi harita = kolon_haritasi_coz(okuma.tablo.kolonlar);
        if (!harita.eksik_kolonlar.empty())
            p.tcl.message_box("info", "Eksik Kolonlar Eklendi",
                              eksik_kolonlar_mesaji(harita.eksik_kolonlar));
        aktarim =
            satirlari_aktar(okuma.tablo, harita, p.ogrenci_dict, p.depo.bugun, store::yeni_uuid);
    }
    if (aktarim.yeni_satirlar.empty()) {
        p.tcl.message_box("warning", "Veri Yok", "Eklenecek geçerli satır bulunamadı.");
        return;
    }
    // A field the register could not read back would make the whole
    // register unreadable: nothing is written then.
    if (!aktarim.yazilamayan_alan.empty()) {
        p.tcl.message_box("error", "Yazma Hatası",
                          "Kayıtlar eklenirken hata oluştu: " + aktarim.yazilamayan_alan);
        return;
    }
    try {
        p.depo.dosyayi_olustur();
    } catch (const store::DosyaHatasi&) {
        return;  // its box and log line have told the user
    }
    try {
        // A register that does not read has shown its box: nothing is added.
        if (!p.depo.satirlari_ekle(aktarim.yeni_satirlar)) return;
    } catch (const store::DosyaHatasi& e) {
        p.tcl.message_box("error", "Yazma Hatası",
                          std::string("Kayıtlar eklenirken hata oluştu: ") + e.what());
        return;
    }
    ui::verileri_guncelle(p);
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
