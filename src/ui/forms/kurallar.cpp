// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/forms/kurallar.h"

#include <algorithm>
#include <initializer_list>

#include "text/text.h"

namespace forms {

// Holds the form's rules as plain functions over texts and records, without touching a widget. On
// opening an edit, duzenleme_on_degerleri turns a stored record into box choices and entry texts.
// On saving, yeni_kayit_degerleri trims and resolves what the widgets held, tarih_denetle and
// kayit_engeli judge it, and eklenecek_kayit or duzenlenmis_kayit lays it out as a record. The
// remaining functions find, replace or drop records by identifier. No state is kept between calls,
// so each result depends on the arguments alone.
bool secenek_mi(Secenekler secenekler, std::string_view metin) {
    return std::find(secenekler.begin(), secenekler.end(), metin) != secenekler.end();
}

namespace {

// The four letters I ı İ i as one.
std::string i_katla(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // In UTF-8, İ is the bytes C4 B0 and ı is C4 B1, so each is matched as a pair and its
        // second byte skipped. Other bytes are copied as they are, including a C4 that starts
        // another letter, such as the Ğ in "DİĞER".
        if (s[i] == 'I' || s[i] == 'i') {
            out += 'i';
        } else if (s[i] == '\xC4' && i + 1 < s.size() &&
                   (s[i + 1] == '\xB0' || s[i + 1] == '\xB1')) {
            out += 'i';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

std::optional<std::string_view> i_katli_secenek(Secenekler secenekler, std::string_view metin) {
    const std::string katli = i_katla(metin);
    // The returned view points into the option list, not into metin, so it carries the option's
    // own spelling and outlives the text that was looked up.
    for (std::string_view s : secenekler)
        if (i_katla(s) == katli) return s;
    return std::nullopt;
}

std::string alan(const store::Kayit& kayit, std::size_t konum) {
    // Records can be shorter than the column count, so reading through here avoids indexing past
    // the end.
    return konum < kayit.size() ? kayit[konum] : std::string();
}

std::string secim_degeri(std::string_view kutu, std::string_view diger) {
    std::string deger = text::trim(kutu);
    // Text left in the other entry is ignored unless the box says "DİĞER". With "DİĞER" in the
    // box, " Kavga " saves as "Kavga" and a blank entry saves as "DİĞER".
    if (deger != DIGER) return deger;
    std::string serbest = text::trim(diger);
    return serbest.empty() ? deger : serbest;
}

std::string bayrak(bool isaretli) { return isaretli ? "1" : ""; }

YeniKayit yeni_kayit_degerleri(const FormDegerleri& d) {
    // The values are matched to YeniKayit's members by position, and there aciklama stands between
    // olay_tipi and islem, unlike in FormDegerleri. Nearly all are strings, so a swapped pair
    // would still compile.
    return YeniKayit{text::trim(d.ogrenci_no), text::trim(d.adi_soyadi),
                     text::trim(d.sinif),      secim_degeri(d.olay_tipi, d.diger_olay),
                     text::trim(d.aciklama),   secim_degeri(d.islem, d.diger_islem),
                     bayrak(d.uyarilar[0]),    bayrak(d.uyarilar[1]),
                     bayrak(d.uyarilar[2]),    tarih_degeri(d.tarih)};
}

store::Kayit eklenecek_kayit(const YeniKayit& y) {
    // All fields start empty, and kolon::ID is the one not assigned below.
    store::Kayit k(kolon::SAYI);
    k[kolon::OGRENCI_NO] = y.ogrenci_no;
    k[kolon::ADI_SOYADI] = y.adi_soyadi;
    k[kolon::SINIF] = y.sinif;
    k[kolon::TARIH] = y.tarih;
    k[kolon::OLAY_TIPI] = y.olay_tipi;
    k[kolon::ACIKLAMA] = y.aciklama;
    k[kolon::ISLEM] = y.islem;
    k[kolon::UYARI1] = y.u1;
    k[kolon::UYARI2] = y.u2;
    k[kolon::UYARI3] = y.u3;
    return k;
}

store::Kayit duzenlenmis_kayit(const store::Kayit& eski_kayit, const FormDegerleri& d,
                               const std::optional<FormDegerleri>& acilis) {
    YeniKayit y = yeni_kayit_degerleri(d);
    using Uye = std::string FormDegerleri::*;
    // Trimming on save must not rewrite a text the user never touched.
    auto deger = [&](std::size_t konum, std::string& yeni, std::initializer_list<Uye> uyeler) {
        bool ayni =
            acilis && std::ranges::all_of(uyeler, [&](Uye u) { return d.*u == *acilis.*u; });
        return ayni ? alan(eski_kayit, konum) : std::move(yeni);
    };
    using F = FormDegerleri;
    // The list fills the record by position, so its order has to follow the kolon constants; the
    // konum given to deger only picks the old text.
    return store::Kayit{alan(eski_kayit, kolon::ID),
                        deger(kolon::OGRENCI_NO, y.ogrenci_no, {&F::ogrenci_no}),
                        deger(kolon::ADI_SOYADI, y.adi_soyadi, {&F::adi_soyadi}),
                        deger(kolon::SINIF, y.sinif, {&F::sinif}),
                        deger(kolon::TARIH, y.tarih, {&F::tarih}),
                        deger(kolon::OLAY_TIPI, y.olay_tipi, {&F::olay_tipi, &F::diger_olay}),
                        deger(kolon::ACIKLAMA, y.aciklama, {&F::aciklama}),
                        deger(kolon::ISLEM, y.islem, {&F::islem, &F::diger_islem}),
                        d.uyari_dokunuldu[0] ? y.u1 : alan(eski_kayit, kolon::UYARI1),
                        d.uyari_dokunuldu[1] ? y.u2 : alan(eski_kayit, kolon::UYARI2),
                        d.uyari_dokunuldu[2] ? y.u3 : alan(eski_kayit, kolon::UYARI3)};
}

std::string tarih_degeri(std::string_view yazilan) {
    std::string metin = text::trim(yazilan);
    std::optional<store::Tarih> t = store::yazilan_tarih_parse(metin);
    // "5.3.2024" becomes "05-03-2024". Text that does not parse is passed on instead of dropped;
    // refusing it is left to tarih_denetle.
    return t ? store::tarih_metni(*t) : metin;
}

TarihDenetimi tarih_denetle(std::string_view yazilan, const store::Tarih& bugun) {
    std::string metin = text::trim(yazilan);
    // Empty text is tested before parsing so that it gets its own message.
    if (metin.empty())
        return {TarihDenetimi::hatali, "Tarih boş bırakılamaz.\n\n" + std::string(TARIH_BICIMLERI)};
    std::optional<store::Tarih> t = store::yazilan_tarih_parse(metin);
    if (!t)
        return {TarihDenetimi::hatali,
                "Girilen tarih geçerli bir gün değil.\n\n" + std::string(TARIH_BICIMLERI)};
    // Today itself passes. With bugun at 05-03-2024, "6.3.2024" gives ileri, and the question
    // shows the date as it would be stored.
    if (*t > bugun)
        return {TarihDenetimi::ileri,
                store::tarih_metni(*t) + " bugünden sonra. Bu tarih doğru mu?"};
    return {TarihDenetimi::gecerli, {}};
}

std::optional<KayitEngeli> kayit_engeli(const YeniKayit& y) {
    // Either one is enough. The texts were trimmed in yeni_kayit_degerleri, so a field of blanks
    // counts as empty.
    if (y.ogrenci_no.empty() && y.adi_soyadi.empty())
        return KayitEngeli{std::string(EKSIK_BILGI), std::string(EKSIK_BILGI_MESAJI)};
    // A longer field would make every later read of the register fail.
    const std::pair<std::string_view, const std::string*> alanlar[] = {
        {"Öğrenci No", &y.ogrenci_no},
        {"Adı Soyadı", &y.adi_soyadi},
        {"Sınıfı", &y.sinif},
        {"Olay Tipi", &y.olay_tipi},
        {"Açıklama/Detay", &y.aciklama},
        {"Uygulanan İşlem", &y.islem}};
    for (const auto& [ad, metin] : alanlar)
        if (metin->size() > store::ALAN_SINIRI && text::length(*metin) > store::ALAN_SINIRI)
            return KayitEngeli{std::string(YAZMA_HATASI),
                               "\"" + std::string(ad) + "\" alanı " +
                                   std::to_string(store::ALAN_SINIRI) +
                                   " karakterden uzun olamaz. Kayıt yazılmadı."};
    return std::nullopt;
}

OnDegerler duzenleme_on_degerleri(const store::Kayit& eski_kayit) {
    OnDegerler o;
    o.ogrenci_no = alan(eski_kayit, kolon::OGRENCI_NO);
    o.adi_soyadi = alan(eski_kayit, kolon::ADI_SOYADI);
    o.sinif = alan(eski_kayit, kolon::SINIF);
    o.aciklama = alan(eski_kayit, kolon::ACIKLAMA);
    std::string olay = alan(eski_kayit, kolon::OLAY_TIPI);
    std::string islem = alan(eski_kayit, kolon::ISLEM);
    auto kutu = [](const std::string& eski, Secenekler secenekler, std::string& secim, bool& acik,
                   std::string& diger) {
        if (eski.empty()) return;  // the box stays empty and saves empty
        const std::optional<std::string_view> katli = i_katli_secenek(secenekler, eski);
        secim = secenek_mi(secenekler, eski) ? eski
                : katli && *katli != DIGER   ? std::string(*katli)
                                             : std::string(DIGER);
        acik = secim == DIGER;
        if (acik) diger = eski;
    };
    kutu(olay, olay_tipi_secenekler, o.olay_tipi, o.olay_diger_acik, o.diger_olay);
    kutu(islem, islem_secenekler, o.islem, o.islem_diger_acik, o.diger_islem);
    // Counts on the three warning columns being consecutive. Only an exact "1" shows as ticked.
    for (std::size_t i = 0; i < 3; ++i) o.uyarilar[i] = alan(eski_kayit, kolon::UYARI1 + i) == "1";
    return o;
}

std::optional<std::string> digere_donen(std::string_view eski_deger, Secenekler secenekler) {
    // The match is exact, so an old "RUDODEDİ KURULU" is still offered as free text although the
    // box opened on the option it folds to.
    if (secenek_mi(secenekler, eski_deger)) return std::nullopt;
    return std::string(eski_deger);
}

bool kayit_degismis(const std::vector<store::Kayit>& kayitlar, const store::Kayit& eski) {
    for (const auto& k : kayitlar)
        if (alan(k, kolon::ID) == alan(eski, kolon::ID)) return k != eski;
    return false;
}

bool kaydi_degistir(std::vector<store::Kayit>& kayitlar, std::string_view id,
                    const store::Kayit& yeni) {
    for (auto& k : kayitlar) {
        if (alan(k, kolon::ID) == id) {
            k = yeni;
            return true;
        }
    }
    return false;
}

std::set<std::string> silinecek_idler(const std::vector<store::Kayit>& secili_satirlar) {
    std::set<std::string> idler;
    // The emptiness test comes first because the identifier is read by direct index here, not
    // through alan.
    for (const auto& satir : secili_satirlar)
        if (!satir.empty()) idler.insert(satir[kolon::ID]);
    return idler;
}

std::vector<store::Kayit> kalan_kayitlar(const std::vector<store::Kayit>& kayitlar,
                                         const std::set<std::string>& silinecek) {
    std::vector<store::Kayit> kalan;
    kalan.reserve(kayitlar.size());
    for (const auto& k : kayitlar)
        if (!silinecek.contains(alan(k, kolon::ID))) kalan.push_back(k);
    return kalan;
}

std::string silme_sorusu(std::size_t adet) {
    return "Seçili " + std::to_string(adet) + " kaydı silmek istediğinizden emin misiniz?";
}

const store::Ogrenci* ogrenci_bul(const store::OgrenciDict& dict, std::string_view no) {
    // Trimming lets " 123 " find "123". The pointer refers into dict, so it is valid only while
    // that entry exists; an unknown number gives null.
    auto it = dict.find(text::trim(no));
    return it == dict.end() ? nullptr : &it->second;
}

}  // namespace forms
