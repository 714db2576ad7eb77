// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/forms/formlar.h"

#include "ui/forms/form.h"
#include "ui/forms/kurallar.h"

namespace forms {
namespace {

ui::ListeBaglami liste(ui::AnaPencere& p) { return {p.tcl, p.tree, p.depo, *p.onbellek}; }

void kayit_ekle_kapat(Form& f) {
    ui::AnaPencere& p = f.p;
    YeniKayit y = yeni_kayit_degerleri(f.oku());
    if (kayit_engellendi(f, y)) return;  // the window stays open with the input
    ui::Mesgul mesgul(p.tcl, p.onbellek->okuma.tablo.icerik().size());
    // On failure the store has shown and logged it; the typing stays so the
    // user can mend the cause and save again.
    const store::Kayit kayit = p.depo.yeni_kayit(eklenecek_kayit(y));
    switch (ui::kayit_ekle(liste(p), kayit)) {
        case ui::SatirKaydi::yazilamadi:
            return;
        case ui::SatirKaydi::yazildi:
            break;
        case ui::SatirKaydi::olmadi:
            if (!p.depo.kayit_ekle_veritabani(kayit)) return;
            ui::verileri_guncelle(p, {}, ui::VARSAYILAN_ALAN);
    }
    f.kapat();
}

void kaydet_guncelle_kapat(Form& f, const store::Kayit& eski_kayit) {
    ui::AnaPencere& p = f.p;
    FormDegerleri d = f.oku();
    if (kayit_engellendi(f, yeni_kayit_degerleri(d))) return;
    store::Kayit yeni_kayit = duzenlenmis_kayit(eski_kayit, d, f.acilis_degerleri);
    ui::Mesgul mesgul(p.tcl, p.onbellek->okuma.tablo.icerik().size());
    switch (ui::kaydi_degistir(liste(p), eski_kayit, yeni_kayit)) {
        case ui::SatirKaydi::yazilamadi:
            return;
        case ui::SatirKaydi::yazildi:
            f.kapat();
            return;
        case ui::SatirKaydi::olmadi:
            break;
    }
    bool yazildi = p.depo.oku_degistir_yaz([&](std::vector<store::Kayit>& kayitlar) {
        // Saving would undo a change made since the window opened.
        if (kayit_degismis(kayitlar, eski_kayit)) {
            p.tcl.message_box("warning", "Kayıt Değişmiş",
                              "Bu kayıt pencere açıldıktan sonra değiştirilmiş. Değişiklikler "
                              "kaydedilmedi; lütfen pencereyi kapatıp kaydı yeniden açın.",
                              "ok", p.root);
            return false;
        }
        if (kaydi_degistir(kayitlar, alan(eski_kayit, kolon::ID), yeni_kayit)) return true;
        p.tcl.message_box("warning", "Kayıt Bulunamadı",
                          "Düzenlenen kayıt artık kayıt dosyasında yok. Değişiklikler "
                          "kaydedilmedi.",
                          "ok", p.root);
        return false;
    });
    if (!yazildi) return;
    ui::verileri_guncelle(p);
    f.kapat();
}

}  // namespace

void yeni_kayit_penceresi(ui::AnaPencere& p) {
    FormTanimi tanim{.pencere_adi = "yeni_kayit",
                     .baslik = "KUVRA RUDODEDI - Yeni Kayıt",
                     .kaydet_metni = "Kaydet",
                     .islem_digeri_temizlenir = false,
                     .eski_olay_tipi = std::nullopt,
                     .eski_islem = std::nullopt,
                     .eski_tarih = std::nullopt};
    auto f = form_kur(p, std::move(tanim), kayit_ekle_kapat);
    f->kutuyu_ayarla(yol::olay_tipi, olay_tipi_secenekler[0]);
    f->olay_tipi_changed();
    f->odaklan_ve_kilitle();
}

void kayit_duzenle_penceresi(ui::AnaPencere& p) {
    std::optional<store::Kayit> secili = p.ilk_secili_kayit();
    if (!secili) {
        p.tcl.message_box("warning", "Seçim Yok", "Lütfen düzenlenecek bir kayıt seçin.", "ok",
                          p.root);
        return;
    }
    store::Kayit eski_kayit = std::move(*secili);
    OnDegerler o = duzenleme_on_degerleri(eski_kayit);

    FormTanimi tanim{.pencere_adi = "duzenle",
                     .baslik = "KUVRA RUDODEDI - Kayıt Düzenle",
                     .kaydet_metni = "Güncelle ve Kaydet",
                     .islem_digeri_temizlenir = true,
                     .eski_olay_tipi = alan(eski_kayit, kolon::OLAY_TIPI),
                     .eski_islem = alan(eski_kayit, kolon::ISLEM),
                     .eski_tarih = alan(eski_kayit, kolon::TARIH)};
    auto f = form_kur(p, std::move(tanim),
                      [eski_kayit](Form& form) { kaydet_guncelle_kapat(form, eski_kayit); });
    f->yaz(yol::ogrenci_no, o.ogrenci_no);
    f->yaz(yol::adi_soyadi, o.adi_soyadi);
    f->yaz(yol::sinif, o.sinif);
    f->kutuyu_ayarla(yol::olay_tipi, o.olay_tipi);
    f->kutuyu_ayarla(yol::islem, o.islem);
    f->yaz(yol::aciklama, o.aciklama);
    if (o.olay_diger_acik) f->diger_satiri_goster(yol::olay_tipi, o.diger_olay);
    if (o.islem_diger_acik) f->diger_satiri_goster(yol::islem, o.diger_islem);
    for (std::size_t i = 0; i < 3; ++i) f->uyari_isaretle(i, o.uyarilar[i]);
    f->odaklan_ve_kilitle();
}

void kayit_sil_komut(ui::AnaPencere& p) {
    std::vector<store::Kayit> satirlar = p.secili_kayitlar();
    if (satirlar.empty()) {
        p.tcl.message_box("warning", "Seçim Yok",
                          "Lütfen silinecek bir veya birden fazla kayıt seçin.", "ok", p.root);
        return;
    }
    // Enter on the question deletes nothing.
    if (p.tcl.message_box("question", "Silme Onayı", silme_sorusu(satirlar.size()), "yesno", p.root,
                          "no") != "yes")
        return;
    std::set<std::string> idler = silinecek_idler(satirlar);
    ui::Mesgul mesgul(p.tcl, p.onbellek->okuma.tablo.icerik().size());

    switch (ui::kayitlari_sil(liste(p), idler)) {
        case ui::SatirKaydi::yazilamadi:
        case ui::SatirKaydi::yazildi:
            return;
        case ui::SatirKaydi::olmadi:
            break;
    }
    bool yazildi = p.depo.oku_degistir_yaz([&](std::vector<store::Kayit>& kayitlar) {
        kayitlar = kalan_kayitlar(kayitlar, idler);
        return true;
    });
    if (!yazildi) return;
    ui::verileri_guncelle(p);
}

}  // namespace forms
