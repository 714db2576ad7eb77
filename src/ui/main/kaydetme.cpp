// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/kaydetme.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <unordered_map>

#include "ui/main/liste_ogeleri.h"

namespace ui {
namespace {

// Applies an addition, an edit or a deletion to the register and brings the list up to date.
// Chosen rows are remembered by secilen_satirlar as their content plus their place among identical
// rows, and secilenleri_bul finds them again from that pair, since positions may have shifted
// meanwhile. kaydet first tries to splice the change into the list's last read; where that does
// not work out, it goes through the whole register, reports chosen records that changed, and
// refills the list.
std::string_view kimlik(const store::Kayit& k) {
    return k.empty() ? std::string_view() : std::string_view(k[store::kolon::ID]);
}

// For every distinct record among kayitlar, the rows (0 .. n-1, by
// their identifier kimlik_of and whole content esit) that hold it, in order;
// grup[i] is the distinct record of kayitlar[i].
struct Tutanlar {
    std::vector<std::vector<std::size_t>> satirlar;
    std::vector<std::size_t> grup;
};
// Groups equal records first, then passes once over the rows, comparing a row in full only with
// the records that share its identifier. For kayitlar A, B, A, grup is 0, 1, 0 and satirlar has
// two lists. The map keys are views into the caller's records, which must stay in place during the
// call.
template <class Kimlik, class Esit>
Tutanlar tutanlar(std::size_t n, Kimlik kimlik_of, Esit esit,
                  const std::vector<const store::Kayit*>& kayitlar) {
    Tutanlar t;
    std::map<store::Kayit, std::size_t> gruplar;
    std::vector<const store::Kayit*> ornek;
    for (const store::Kayit* k : kayitlar) {
        // The next free group number is used only when the record is new; a repeated one gets the
        // number of its first occurrence.
        auto [it, yeni] = gruplar.try_emplace(*k, ornek.size());
        if (yeni) ornek.push_back(k);
        t.grup.push_back(it->second);
    }
    t.satirlar.resize(ornek.size());
    // A multimap, because different records may carry the same identifier; esit then tells them
    // apart.
    std::unordered_multimap<std::string_view, std::size_t> kimlige_gore;
    for (std::size_t g = 0; g < ornek.size(); ++g) kimlige_gore.emplace(kimlik(*ornek[g]), g);
    // Rows are visited in ascending order, so each list in satirlar is sorted; secilen_satirlar
    // searches it by bisection.
    for (std::size_t r = 0; r < n; ++r) {
        auto [bas, son] = kimlige_gore.equal_range(kimlik_of(r));
        for (auto it = bas; it != son; ++it)
            if (esit(r, *ornek[it->second])) t.satirlar[it->second].push_back(r);
    }
    return t;
}

// Gives each chosen row its own position among the n rows, or nothing when no row with its content
// is left for it. The result follows the order of secilenler, though the rows are handed out by
// rising sira.
template <class Kimlik, class Esit>
std::vector<std::optional<std::size_t>> bul(std::size_t n, Kimlik kimlik_of, Esit esit,
                                            const std::vector<SecilenSatir>& secilenler) {
    std::vector<const store::Kayit*> kayitlar;
    for (const SecilenSatir& s : secilenler) kayitlar.push_back(&s.kayit);
    Tutanlar t = tutanlar(n, kimlik_of, esit, kayitlar);
    // Within one record, the chosen rows by their place among its rows.
    std::vector<std::size_t> sira(secilenler.size());
    for (std::size_t i = 0; i < sira.size(); ++i) sira[i] = i;
    std::stable_sort(sira.begin(), sira.end(), [&](std::size_t a, std::size_t b) {
        return secilenler[a].sira < secilenler[b].sira;
    });
    // Marks the rows already handed out, so two chosen identical records never end at the same
    // row.
    std::vector<std::vector<bool>> alinan(t.satirlar.size());
    for (std::size_t g = 0; g < t.satirlar.size(); ++g)
        alinan[g].assign(t.satirlar[g].size(), false);
    std::vector<std::optional<std::size_t>> yer(secilenler.size());
    for (std::size_t i : sira) {
        const std::size_t g = t.grup[i];
        std::vector<bool>& a = alinan[g];
        std::size_t j = secilenler[i].sira;
        // When the remembered place is gone or taken, the last free row of the same content is
        // used. With identical rows at 4 and 9 and chosen places 1 and 2, the first gets 9; place
        // 2 does not exist, so the second steps back to 4.
        if (j >= a.size() || a[j]) {
            j = a.size();
            while (j > 0 && a[j - 1]) --j;
            // No free row is left, so yer[i] stays empty.
            if (j == 0) continue;
            --j;
        }
        a[j] = true;
        yer[i] = t.satirlar[g][j];
    }
    return yer;
}

bool tablo_esit(const store::CsvTablo& t, std::size_t r, const store::Kayit& k) {
    // The count is compared first, so the loop reads only fields the row has, and a row with extra
    // fields is not taken as equal.
    if (t.alan_sayisi(r) != k.size()) return false;
    for (std::size_t i = 0; i < k.size(); ++i)
        if (t.alan(r, i) != k[i]) return false;
    return true;
}

// A row without fields gets the empty identifier, just as kimlik gives an empty record, so the two
// can still meet in the lookup.
std::string_view tablo_kimligi(const store::CsvTablo& t, std::size_t r) {
    return t.alan_sayisi(r) > 0 ? t.alan(r, store::kolon::ID) : std::string_view();
}

// Compares the identifier alone, so it also finds a record whose other fields have changed; kaydet
// uses this to tell a changed record from a vanished one.
bool kimlik_var(const std::vector<store::Kayit>& kayitlar, std::string_view id) {
    return std::any_of(kayitlar.begin(), kayitlar.end(),
                       [&](const store::Kayit& k) { return kimlik(k) == id; });
}

// The change spliced into the list's last read; nothing when a chosen row
// is not in it (the whole read then decides).
std::optional<std::vector<store::CsvTablo::Degisim>> satir_degisimleri(const store::CsvTablo& t,
                                                                       const KayitDegisikligi& d) {
    using Tur = KayitDegisikligi::Tur;
    if (d.tur == Tur::ekle)
        return std::vector<store::CsvTablo::Degisim>{
            {t.satir_sayisi(), 0, store::csv_satiri(d.yeni)}};
    std::vector<std::size_t> satirlar;
    for (const auto& yer : secilenleri_bul(t, d.secilenler)) {
        // One chosen row that is not found drops the whole splice, so no part of a change is
        // written alone.
        if (!yer) return std::nullopt;
        satirlar.push_back(*yer);
    }
    if (d.tur == Tur::degistir)
        return std::vector<store::CsvTablo::Degisim>{
            {satirlar.at(0), 1, store::csv_satiri(d.yeni)}};
    // The selection may come in any order, and joining neighbours needs rising positions. Rows 7,
    // 3, 4 become two changes: two rows from 3 and one row at 7.
    std::sort(satirlar.begin(), satirlar.end());
    std::vector<store::CsvTablo::Degisim> sil;
    for (std::size_t r : satirlar) {
        if (!sil.empty() && sil.back().satir + sil.back().silinen == r)
            ++sil.back().silinen;
        else
            sil.push_back({r, 1, {}});
    }
    return sil;
}

}  // namespace

std::vector<std::optional<std::size_t>> secilenleri_bul(
    const std::vector<store::Kayit>& kayitlar, const std::vector<SecilenSatir>& secilenler) {
    return bul(
        kayitlar.size(), [&](std::size_t r) { return kimlik(kayitlar[r]); },
        [&](std::size_t r, const store::Kayit& k) { return kayitlar[r] == k; }, secilenler);
}

// Same search over the parsed table, comparing its fields directly instead of building a record
// for each row.
std::vector<std::optional<std::size_t>> secilenleri_bul(
    const store::CsvTablo& t, const std::vector<SecilenSatir>& secilenler) {
    return bul(
        t.satir_sayisi(), [&](std::size_t r) { return tablo_kimligi(t, r); },
        [&](std::size_t r, const store::Kayit& k) { return tablo_esit(t, r, k); }, secilenler);
}

std::vector<SecilenSatir> secilen_satirlar(AnaPencere& p) {
    ListeOnbellegi& c = *p.onbellek;
    const store::CsvTablo& t = c.okuma.tablo;
    std::vector<SecilenSatir> secilen;
    std::vector<std::optional<std::size_t>> satir;
    for (const tk::Obj& item : p.tcl.item_objs(p.tcl.call_obj({p.tree, "selection"}))) {
        // With a known position the record comes from the last read; otherwise it is taken from
        // the list row itself and its place stays 0.
        std::optional<std::size_t> r = ogenin_satiri(c, item);
        satir.push_back(r);
        secilen.push_back({r ? t.kayit(*r) : satir_kaydi(p, item), 0});
    }
    // A row's place among the rows of the read that hold its record.
    std::vector<const store::Kayit*> kayitlar;
    // Pointers are taken only now that secilen has stopped growing, as a push_back could move its
    // elements.
    for (const SecilenSatir& s : secilen) kayitlar.push_back(&s.kayit);
    Tutanlar tutan = tutanlar(
        t.satir_sayisi(), [&](std::size_t r) { return tablo_kimligi(t, r); },
        [&](std::size_t r, const store::Kayit& k) { return tablo_esit(t, r, k); }, kayitlar);
    for (std::size_t i = 0; i < secilen.size(); ++i) {
        if (!satir[i]) continue;
        const std::vector<std::size_t>& rs = tutan.satirlar[tutan.grup[i]];
        // The number of equal rows before this one: with rs 2, 5, 9 and row 5, sira is 1.
        secilen[i].sira = static_cast<std::size_t>(
            std::lower_bound(rs.begin(), rs.end(), *satir[i]) - rs.begin());
    }
    return secilen;
}

// True once the change is written. A spliced write returns at once, while the way through the
// whole register ends with a refill of the list.
bool kaydet(AnaPencere& p, const KayitDegisikligi& d) {
    using Tur = KayitDegisikligi::Tur;
    ListeOnbellegi& c = *p.onbellek;
    ListeBaglami b{p.tcl, p.tree, p.depo, c};
    Mesgul mesgul(p.tcl, c.okuma.tablo.icerik().size());
    if (satir_kaydi_uygun(b))
        if (auto degisimler = satir_degisimleri(c.okuma.tablo, d)) {
            std::size_t silinen = 0;
            // Rows are counted, not changes, since two neighbouring rows deleted together form a
            // single change.
            for (const auto& k : *degisimler) silinen += k.silinen;
            // More than one record going is a bulk change, with its own backup.
            const store::Degisiklik tur = d.tur == Tur::sil && silinen > 1
                                              ? store::Degisiklik::toplu
                                              : store::Degisiklik::tek;
            switch (satirlari_yaz(b, *degisimler, d.tur == Tur::ekle, tur)) {
                case SatirKaydi::yazildi:
                    return true;
                // A failed write ends here; only olmadi goes on to the whole register.
                case SatirKaydi::yazilamadi:
                    return false;
                case SatirKaydi::olmadi:
                    break;
            }
        }

    auto kutu = [&](std::string_view baslik, std::string_view metin) {
        p.tcl.message_box("warning", baslik, metin, "ok", p.root);
    };
    bool yazildi = false;
    switch (d.tur) {
        case Tur::ekle:
            yazildi = p.depo.kayit_ekle_veritabani(d.yeni);
            break;
        case Tur::degistir:
            // The search needs the full old content, so a record altered in the meantime is not
            // overwritten. The identifier then decides which box is shown.
            yazildi = p.depo.oku_degistir_yaz([&](std::vector<store::Kayit>& kayitlar) {
                if (std::optional<std::size_t> yer =
                        secilenleri_bul(kayitlar, d.secilenler).at(0)) {
                    kayitlar[*yer] = d.yeni;
                    return true;
                }
                // Saving would undo a change made since the window opened.
                if (kimlik_var(kayitlar, kimlik(d.secilenler.at(0).kayit)))
                    kutu(KAYIT_DEGISMIS,
                         "Bu kayıt pencere açıldıktan sonra değiştirilmiş. Değişiklikler "
                         "kaydedilmedi; lütfen pencereyi kapatıp kaydı yeniden açın.");
                else
                    kutu(KAYIT_BULUNAMADI,
                         "Düzenlenen kayıt artık kayıt dosyasında yok. Değişiklikler "
                         "kaydedilmedi.");
                return false;
            });
            break;
        case Tur::sil:
            yazildi = p.depo.oku_degistir_yaz([&](std::vector<store::Kayit>& kayitlar) {
                std::vector<std::optional<std::size_t>> yerler =
                    secilenleri_bul(kayitlar, d.secilenler);
                // Rows are only marked at first, so kayitlar is still whole if a later chosen
                // record turns out to be changed and the deletion is called off. A record whose
                // identifier is gone too is passed over, and the others are still deleted.
                std::vector<bool> gider(kayitlar.size(), false);
                for (std::size_t i = 0; i < yerler.size(); ++i) {
                    if (yerler[i]) {
                        gider[*yerler[i]] = true;
                    } else if (kimlik_var(kayitlar, kimlik(d.secilenler[i].kayit))) {
                        // Never delete what the user has not seen.
                        kutu(KAYIT_DEGISMIS,
                             "Silinecek kayıtlardan biri liste gösterildikten sonra "
                             "değiştirilmiş. Hiçbir kayıt silinmedi; lütfen listeyi yenileyip "
                             "kayıtları yeniden seçin.");
                        return false;
                    }
                }
                // Collecting the kept records in a new vector keeps their order and leaves the
                // indexes in gider valid throughout.
                std::vector<store::Kayit> kalan;
                for (std::size_t r = 0; r < kayitlar.size(); ++r)
                    if (!gider[r]) kalan.push_back(std::move(kayitlar[r]));
                kayitlar = std::move(kalan);
                return true;
            });
            break;
    }
    if (!yazildi) return false;
    // Called without filters, so the list shows every record afterwards.
    verileri_guncelle(p);
    return true;
}

}  // namespace ui
