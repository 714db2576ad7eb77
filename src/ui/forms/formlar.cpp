// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/forms/formlar.h"

#include "ui/forms/form.h"
#include "ui/forms/kurallar.h"
#include "ui/main/kaydetme.h"

namespace forms {
namespace {

// Opens the windows that add and edit a record, and runs the delete command. Each window comes
// from form_kur with a save callback, which reads the widgets, lets kayit_engellendi stop the
// record, hands the change to ui::kaydet and closes the form only when that succeeds. Deleting
// needs no form and goes from the selection through a question to the same ui::kaydet. Any
// pre-fill has to be done before odaklan_ve_kilitle, because the student lookup takes its starting
// number from the entry at that moment.
void kayit_ekle_kapat(Form& f) {
    ui::AnaPencere& p = f.p;
    YeniKayit y = yeni_kayit_degerleri(f.oku());
    if (kayit_engellendi(f, y)) return;  // the window stays open with the input
    // On failure the store has shown and logged it; the typing stays so the
    // user can mend the cause and save again.
    using Tur = ui::KayitDegisikligi::Tur;
    if (!ui::kaydet(p, {Tur::ekle, {}, p.depo.yeni_kayit(eklenecek_kayit(y))})) return;
    f.kapat();
}

// eski is the row as it stood when the window opened, not the present selection. It supplies the
// identifier and the texts of untouched fields, and goes to ui::kaydet beside the new record.
void kaydet_guncelle_kapat(Form& f, const ui::SecilenSatir& eski) {
    ui::AnaPencere& p = f.p;
    FormDegerleri d = f.oku();
    if (kayit_engellendi(f, yeni_kayit_degerleri(d))) return;
    store::Kayit yeni_kayit = duzenlenmis_kayit(eski.kayit, d, f.acilis_degerleri);
    using Tur = ui::KayitDegisikligi::Tur;
    if (!ui::kaydet(p, {Tur::degistir, {eski}, std::move(yeni_kayit)})) return;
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
    // The first option is not "DİĞER", so the call after this empties and hides the other-event
    // row.
    f->kutuyu_ayarla(yol::olay_tipi, olay_tipi_secenekler[0]);
    f->olay_tipi_changed();
    f->odaklan_ve_kilitle();
}

void kayit_duzenle_penceresi(ui::AnaPencere& p) {
    std::vector<ui::SecilenSatir> secili = ui::secilen_satirlar(p);
    if (secili.empty()) {
        p.tcl.message_box("warning", "Seçim Yok", "Lütfen düzenlenecek bir kayıt seçin.", "ok",
                          p.root);
        return;
    }
    const ui::SecilenSatir eski = std::move(secili.front());  // the topmost
    const store::Kayit& eski_kayit = eski.kayit;
    OnDegerler o = duzenleme_on_degerleri(eski_kayit);

    // alan returns a string even for a missing field, so eski_olay_tipi always holds a value here
    // and duzenleme() is true, also when the stored event type is empty.
    FormTanimi tanim{.pencere_adi = "duzenle",
                     .baslik = "KUVRA RUDODEDI - Kayıt Düzenle",
                     .kaydet_metni = "Güncelle ve Kaydet",
                     .islem_digeri_temizlenir = true,
                     .eski_olay_tipi = alan(eski_kayit, kolon::OLAY_TIPI),
                     .eski_islem = alan(eski_kayit, kolon::ISLEM),
                     .eski_tarih = alan(eski_kayit, kolon::TARIH)};
    // The callback copies eski because this function returns while the window is still open; a
    // reference would dangle by the time of the save.
    auto f =
        form_kur(p, std::move(tanim), [eski](Form& form) { kaydet_guncelle_kapat(form, eski); });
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
    std::vector<ui::SecilenSatir> satirlar = ui::secilen_satirlar(p);
    if (satirlar.empty()) {
        p.tcl.message_box("warning", "Seçim Yok",
                          "Lütfen silinecek bir veya birden fazla kayıt seçin.", "ok", p.root);
        return;
    }
    // Enter on the question deletes nothing.
    if (p.tcl.message_box("question", "Silme Onayı", silme_sorusu(satirlar.size()), "yesno", p.root,
                          "no") != "yes")
        return;
    ui::kaydet(p, {ui::KayitDegisikligi::Tur::sil, std::move(satirlar), {}});
}

}  // namespace forms
