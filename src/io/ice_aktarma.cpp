// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/ice_aktarma.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/dosya.h"
#include "store/depo.h"
#include "store/dosya.h"
#include "store/tarih.h"
#include "text/text.h"

namespace io {
namespace {

namespace kolon = store::kolon;
using store::ICE_AKTARILANLAR;

// Turns a file chosen by the user into rows for the register. tablo_oku makes a Tablo, reading CSV
// itself and handing workbooks to the module; kolon_haritasi_coz matches its headings to the
// register's columns; satirlari_aktar then builds the records, and ozet_metni words the outcome.
// The preview and the import share satiri_doldur and tarihi_doldur, so both skip the same rows and
// read dates alike. A KolonHaritasi holds column indexes and is used only with the table whose
// headings it was made from. A stop request is polled while rows are copied, and ends with nothing
// but the cancelled mark in the result.
bool ayrac(std::string_view s, std::size_t& i, char c) {
    if (i >= s.size() || s[i] != c) return false;
    ++i;
    return true;
}

// A time of day as spreadsheet programs write it after a date: 10:00,
// 9:05:30, 10:00:00.000.
bool saat_mi(std::string_view s) {
    // i moves forward over each part that matched, and the text is a time only if it is used up at
    // the end. "10:00 PM" stops at the blank and is refused.
    std::size_t i = 0;
    int v = 0;
    auto iki_hane = [&](int sinir) {
        if (!store::rakamlar(s, i, 2, v)) return false;
        i += 2;
        return v <= sinir;
    };
    // One digit not followed by a second is the hour, as in 9:05. Two digits go to the other
    // branch, which also limits them to 23.
    if (store::rakamlar(s, i, 1, v) && !store::rakamlar(s, i + 1, 1, v)) {
        ++i;  // a one-digit hour
    } else if (!iki_hane(23)) {
        return false;
    }
    if (!ayrac(s, i, ':') || !iki_hane(59)) return false;
    // Seconds may be missing, but a colon after the minutes must be followed by two digits up to
    // 59, so "10:00:" fails.
    if (i < s.size() && ayrac(s, i, ':') && !iki_hane(59)) return false;
    if (i < s.size() && ayrac(s, i, '.')) {
        // A dot needs something after it: "10:00." is no time. Any number of digits may follow,
        // and their value is ignored.
        if (i >= s.size()) return false;
        while (store::rakamlar(s, i, 1, v)) ++i;
    }
    return i == s.size();
}

// Does the cell text lower-case to `hedef`? Only texts whose first letter
// lower-cases to hedef's first letter need the full mapping.
bool kucuk_harfle_esit(const std::string& s, std::string_view hedef,
                       std::initializer_list<std::string_view> ilk_harfler) {
    // The prefix test spares the full lower-casing for nearly every row of a large import. A first
    // letter missing from ilk_harfler makes the answer false even for an equal text, so both its
    // cases have to be listed.
    bool aday = false;
    for (std::string_view h : ilk_harfler)
        if (s.compare(0, h.size(), h) == 0) aday = true;
    return aday && text::lower(s) == hedef;
}

// Expects decomposed text, where ö is an o followed by a combining mark: the mark is dropped and
// the o stays. A letter that has no decomposition, such as ı, disappears whole. Hyphens, digits
// and other ASCII signs are kept.
std::string ascii_ad(std::string_view ayrik) {
    std::string out;
    out.reserve(ayrik.size());
    for (char c : ayrik) {
        auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 || c == ' ' || c == '.' || c == '_') continue;
        out += c;
    }
    return out;
}

}  // namespace

// Reduces a heading to a key for comparing: "Öğrenci No" becomes "ogrencino" and "Sınıf" becomes
// "snf", as ı has no ASCII base letter. Keys are compared only with keys made the same way.
std::string normalize(std::string_view s) {
    return ascii_ad(text::nfkd(text::lower(text::trim(s))));
}

std::string normalize_noktasiz_i(std::string_view s) {
    // The search form lower-cases and reads ı as i; the dot it drops from İ
    // would go with everything else above ASCII anyway.
    return ascii_ad(text::nfkd(text::search_fold(text::trim(s))));
}

// A date cell gives its text form here, since only missing cells are treated apart.
std::string temizle_hucre(const Hucre& deger) {
    if (deger.tur == Hucre::Tur::yok) return {};
    return text::trim(deger.metin);
}

std::optional<std::string> tarih_oku(const Hucre& deger) {
    // The day comes from the cell's own fields, so a time of day in its text plays no part.
    if (deger.tur == Hucre::Tur::tarih)
        return store::tarih_metni(store::Tarih{deger.yil, deger.ay, deger.gun});
    if (deger.tur != Hucre::Tur::metin) return std::nullopt;
    std::string s = text::trim(deger.metin);
    // The whole text is tried first. Only when that fails is a time looked for behind the last
    // blank or T.
    std::optional<store::Tarih> g = store::yazilan_tarih_parse(s);
    // A date with its time of day, after blanks or a "T": the date counts.
    if (auto ayrac = s.find_last_of(" T"); !g && ayrac != std::string::npos && ayrac > 0 &&
                                           saat_mi(std::string_view(s).substr(ayrac + 1))) {
        std::string_view tarih = std::string_view(s).substr(0, ayrac);
        // Several blanks may stand before the time. For "05.03.2024  10:00" the last blank is at
        // 11, and the cut leaves the ten characters of the date. s is trimmed, so there is
        // something other than a blank to find.
        if (s[ayrac] == ' ') tarih = tarih.substr(0, tarih.find_last_not_of(' ') + 1);
        g = store::yazilan_tarih_parse(tarih);
    }
    if (!g) return std::nullopt;
    return store::tarih_metni(*g);
}

// bugun is called only when the cell gives no date.
std::string tarih_normalize(const Hucre& deger, const std::function<std::string()>& bugun) {
    std::optional<std::string> t = tarih_oku(deger);
    return t ? *t : bugun();
}

// hedefler, tablodan, GEREKLI_KOLONLAR and ICE_AKTARILANLAR are read with the same index t, so
// their orders must agree.
KolonHaritasi kolon_haritasi_coz(const std::vector<std::string>& kolonlar) {
    // Each target tries the ordinary names first, with the name fallback;
    // only a target still without a source tries again with ı read as i, so
    // that SINIF, ADI SOYADI and AÇIKLAMA find their columns; then the forms
    // of BASLIK_TABLOSU, for the user to confirm.
    std::vector<std::string> adlar, gevsek_adlar;
    adlar.reserve(kolonlar.size());
    gevsek_adlar.reserve(kolonlar.size());
    for (const auto& k : kolonlar) {
        adlar.push_back(normalize(k));
        gevsek_adlar.push_back(normalize_noktasiz_i(k));
    }
    auto dogrudan = [](const std::vector<std::string>& ad_listesi,
                       std::string_view hedef) -> std::optional<std::size_t> {
        // With two equal headings the leftmost column is taken.
        for (std::size_t i = 0; i < ad_listesi.size(); ++i)
            if (ad_listesi[i] == hedef) return i;
        return std::nullopt;
    };
    auto birlesik = [](const std::vector<std::string>& ad_listesi,
                       std::initializer_list<std::string_view> soyadlar) -> std::optional<Kaynak> {
        std::optional<std::size_t> ad, soyad;
        // There is no early exit, so with repeated headings the last ad and the last soyad column
        // are taken. Both must be present for a joined source.
        for (std::size_t i = 0; i < ad_listesi.size(); ++i) {
            const std::string& a = ad_listesi[i];
            if (a == "ad" || a == "adi")
                ad = i;
            else if (std::find(soyadlar.begin(), soyadlar.end(), a) != soyadlar.end())
                soyad = i;
        }
        if (!ad || !soyad) return std::nullopt;
        Kaynak k;
        k.tur = Kaynak::Tur::birlesik;
        k.ad_col = *ad;
        k.soyad_col = *soyad;
        return k;
    };
    auto kolondan = [](std::size_t i) {
        Kaynak k;
        k.tur = Kaynak::Tur::kolon;
        k.kolon = i;
        return k;
    };

    KolonHaritasi h;
    // Kept even when the full name has a column of its own, because eslesme_secenekleri offers the
    // joined form to the user as an alternative.
    h.birlesik_ad = birlesik(adlar, {"soyad"});
    if (!h.birlesik_ad) h.birlesik_ad = birlesik(gevsek_adlar, {"soyad", "soyadi"});
    for (std::size_t t = 0; t < GEREKLI_KOLONLAR.size(); ++t) {
        Kaynak& k = h.hedefler[t];
        // Only the full name may be put together from two columns. Its joined form under strict
        // keys is tried before a single column under the looser ones.
        const bool ad_hedefi = ICE_AKTARILANLAR[t] == kolon::ADI_SOYADI;
        if (auto i = dogrudan(adlar, store::KOLONLAR[ICE_AKTARILANLAR[t]].ad))
            k = kolondan(*i);
        else if (auto b = ad_hedefi ? birlesik(adlar, {"soyad"}) : std::nullopt)
            k = *b;
        else if (auto j = dogrudan(gevsek_adlar, normalize_noktasiz_i(GEREKLI_KOLONLAR[t])))
            k = kolondan(*j);
        else if (auto c = ad_hedefi ? birlesik(gevsek_adlar, {"soyad", "soyadi"}) : std::nullopt)
            k = *c;
    }
    // A column that a target found by its name is no other target's.
    std::vector<bool> alinan(kolonlar.size());
    // Done after all targets have had their turn by name, so a form from the table cannot take a
    // column that a later target would have found by its proper name.
    for (const Kaynak& k : h.hedefler) {
        if (k.tur == Kaynak::Tur::kolon) alinan[k.kolon] = true;
        if (k.tur == Kaynak::Tur::birlesik) alinan[k.ad_col] = alinan[k.soyad_col] = true;
    }
    for (const BaslikBicimi& b : BASLIK_TABLOSU) {
        const auto t = static_cast<std::size_t>(
            std::find(ICE_AKTARILANLAR.begin(), ICE_AKTARILANLAR.end(), b.hedef) -
            ICE_AKTARILANLAR.begin());
        // Skips table entries for columns that are not imported and targets that already have a
        // source. For one target the earlier entry in BASLIK_TABLOSU therefore wins.
        if (t >= h.hedefler.size() || h.hedefler[t].tur != Kaynak::Tur::yok) continue;
        const std::string ad = normalize(b.bicim), gevsek = normalize_noktasiz_i(b.bicim);
        for (std::size_t i = 0; i < kolonlar.size(); ++i)
            if (!alinan[i] && (adlar[i] == ad || gevsek_adlar[i] == gevsek)) {
                h.hedefler[t] = kolondan(i);
                // This mark makes onay_gerekir ask the user, as the match is a guess from a
                // variant of the name.
                h.tablodan[t] = true;
                // Taken at once, so that a later table entry cannot give the same column to a
                // second target.
                alinan[i] = true;
                break;
            }
    }
    return h;
}

// True as soon as one target is blank, joined from two columns or found through the table. Only a
// map made wholly of single columns matched by name passes without a question.
bool KolonHaritasi::onay_gerekir() const {
    for (std::size_t t = 0; t < hedefler.size(); ++t)
        if (hedefler[t].tur != Kaynak::Tur::kolon || tablodan[t]) return true;
    return false;
}

std::vector<std::string> eksik_kolonlar(const KolonHaritasi& h) {
    std::vector<std::string> out;
    for (std::size_t t = 0; t < h.hedefler.size(); ++t)
        if (h.hedefler[t].tur == Kaynak::Tur::yok) out.emplace_back(GEREKLI_KOLONLAR[t]);
    return out;
}

std::string kolon_adi(const std::vector<std::string>& kolonlar, std::size_t kolon) {
    // A heading of blanks alone would be unreadable in a list, so it gets a number counted from 1:
    // index 0 is shown as "(adsız 1. kolon)". An index past the headings gets the same form.
    if (kolon < kolonlar.size() && !text::trim(kolonlar[kolon]).empty()) return kolonlar[kolon];
    return "(adsız " + std::to_string(kolon + 1) + ". kolon)";
}

std::vector<std::string> kullanilmayan_kolonlar(const std::vector<std::string>& kolonlar,
                                                const KolonHaritasi& h) {
    std::vector<bool> alinan(kolonlar.size());
    for (const Kaynak& k : h.hedefler) {
        // The indexes are tested against this table's width. A joined source marks its columns
        // only if both lie inside it.
        if (k.tur == Kaynak::Tur::kolon && k.kolon < alinan.size()) alinan[k.kolon] = true;
        if (k.tur == Kaynak::Tur::birlesik && k.ad_col < alinan.size() &&
            k.soyad_col < alinan.size())
            alinan[k.ad_col] = alinan[k.soyad_col] = true;
    }
    std::vector<std::string> out;
    for (std::size_t i = 0; i < kolonlar.size(); ++i)
        if (!alinan[i]) out.push_back(kolon_adi(kolonlar, i));
    return out;
}

std::vector<Secenek> eslesme_secenekleri(std::size_t hedef,
                                         const std::vector<std::string>& kolonlar,
                                         const KolonHaritasi& h) {
    std::vector<Secenek> out;
    // Leaving blank is always the first choice, with the joined name second where it is offered.
    // Column i thus stands at position i + 1, or i + 2 with the joined choice, which matters to
    // code that turns a position back into a column.
    out.push_back({std::string(BOS_BIRAK), Kaynak{}});
    if (ICE_AKTARILANLAR[hedef] == kolon::ADI_SOYADI && h.birlesik_ad)
        out.push_back({std::string(BIRLESIK_SECENEGI), *h.birlesik_ad});
    for (std::size_t i = 0; i < kolonlar.size(); ++i) {
        Kaynak k;
        k.tur = Kaynak::Tur::kolon;
        k.kolon = i;
        out.push_back({kolon_adi(kolonlar, i), k});
    }
    return out;
}

namespace {

// The fields of row r but the date into kayit; false for a row the import
// skips.
bool satiri_doldur(const Tablo& tablo, const KolonHaritasi& harita, std::size_t r,
                   store::Kayit& kayit, const Kaynak*& tarih) {
    // Every imported field except the date is written anew, empty ones included, so the caller can
    // reuse one kayit for all rows without values carrying over. tarih points into harita and is
    // valid only as long as that map.
    tarih = nullptr;
    for (std::size_t t = 0; t < ICE_AKTARILANLAR.size(); ++t) {
        const Kaynak& k = harita.hedefler[t];
        std::string& alan = kayit[ICE_AKTARILANLAR[t]];
        if (ICE_AKTARILANLAR[t] == kolon::TARIH) {
            // The date is left to tarihi_doldur, so no date is parsed for a row that is then
            // skipped.
            tarih = &k;
        } else if (k.tur == Kaynak::Tur::birlesik) {
            std::string ad_soyad(tablo.hucre(r, k.ad_col).metin);
            ad_soyad += ' ';
            ad_soyad += tablo.hucre(r, k.soyad_col).metin;
            // Trimming removes the joining blank when either half is empty: "Ece" with no surname
            // stays "Ece".
            alan = text::trim(ad_soyad);
        } else {
            alan = k.tur == Kaynak::Tur::kolon ? temizle_hucre(tablo.hucre(r, k.kolon))
                                               : std::string();
        }
    }
    const std::string& no = kayit[kolon::OGRENCI_NO];
    const std::string& ad = kayit[kolon::ADI_SOYADI];
    // A row is skipped if number and name are both empty, or if it repeats the heading, as sheets
    // pasted together do. One of the two is enough to keep a row.
    return !((no.empty() && ad.empty()) ||
             (kucuk_harfle_esit(no, "öğrenci no", {"\xC3\xB6", "\xC3\x96"}) &&
              kucuk_harfle_esit(ad, "adı soyadı", {"a", "A"})));
}

// The row's date into kayit; false when its cell held a text that is no date.
bool tarihi_doldur(const Tablo& tablo, std::size_t r, const Kaynak* tarih, store::Kayit& kayit,
                   const std::function<std::string()>& bugun) {
    // A target without a single source column is treated like a missing cell: it gets today's date
    // and is not reported as unreadable.
    const Hucre tarih_hucresi =
        tarih && tarih->tur == Kaynak::Tur::kolon ? tablo.hucre(r, tarih->kolon) : Hucre();
    std::optional<std::string> okunan = tarih_oku(tarih_hucresi);
    kayit[kolon::TARIH] = okunan ? *okunan : bugun();
    // Only text that is not blank and gives no date counts as unreadable. An empty cell quietly
    // gets today's date.
    return okunan || tarih_hucresi.tur != Hucre::Tur::metin ||
           text::trim(tarih_hucresi.metin).empty();
}

}  // namespace

std::optional<std::vector<std::string>> satir_alanlari(const Tablo& tablo, const KolonHaritasi& h,
                                                       std::size_t satir,
                                                       const std::function<std::string()>& bugun,
                                                       bool* tarih_okunamadi) {
    store::Kayit kayit(kolon::SAYI);
    const Kaynak* tarih = nullptr;
    // tarih_okunamadi is left unwritten for a skipped row, so the caller should look at it only
    // when fields came back.
    if (!satiri_doldur(tablo, h, satir, kayit, tarih)) return std::nullopt;
    const bool okundu = tarihi_doldur(tablo, satir, tarih, kayit, bugun);
    if (tarih_okunamadi) *tarih_okunamadi = !okundu;
    std::vector<std::string> out;
    out.reserve(ICE_AKTARILANLAR.size());
    // The fields follow the order of ICE_AKTARILANLAR, and the ID is not among them.
    for (store::Kolon c : ICE_AKTARILANLAR) out.push_back(std::move(kayit[c]));
    return out;
}

std::vector<std::vector<std::string>> onizleme(const Tablo& tablo, const KolonHaritasi& h,
                                               std::size_t n,
                                               const std::function<std::string()>& bugun) {
    // Rows that are skipped are passed over, though not for ever.
    std::vector<std::vector<std::string>> out;
    // The cap keeps a huge table of skipped rows from holding up the preview. If the first 10,000
    // rows are all skipped, the result is empty although later rows may be good.
    const std::size_t son = std::min<std::size_t>(tablo.satir_sayisi(), 10'000);
    for (std::size_t r = 0; r < son && out.size() < n; ++r)
        if (auto a = satir_alanlari(tablo, h, r, bugun)) out.push_back(std::move(*a));
    return out;
}

Aktarim satirlari_aktar(const Tablo& tablo, const KolonHaritasi& harita,
                        store::OgrenciDict& ogrenci_dict, const std::function<std::string()>& bugun,
                        const std::function<std::string()>& yeni_id,
                        const std::function<void(std::size_t)>& ilerleme,
                        const std::atomic<bool>* iptal) {
    Aktarim a;
    const std::size_t n = tablo.satir_sayisi();
    // Reserves the size of the table's texts plus an allowance for each row, to avoid regrowing a
    // large string. A low estimate costs time, not correctness.
    a.yeni_satirlar.reserve(tablo.metin_baytlari() + n * 52);
    store::Kayit kayit(kolon::SAYI);
    for (std::size_t r = 0; r < n; ++r) {
        // Row 0 meets this test too, so a stop requested before the start is seen before anything
        // is added.
        if (r % 1024 == 0) {
            if (ilerleme) ilerleme(r);
            if (iptal && iptal->load()) {
                // Empties the counts and the rows gathered so far. Entries already put into
                // ogrenci_dict stay there.
                a = Aktarim();
                a.iptal_edildi = true;
                return a;
            }
        }
        // Every imported field but the date, which is read only for rows kept.
        const Kaynak* tarih = nullptr;
        if (!satiri_doldur(tablo, harita, r, kayit, tarih)) {
            ++a.hatali;
            continue;
        }
        // A date that was given but could not be read gets today's date;
        // the summary names such rows so that the user can correct them.
        if (!tarihi_doldur(tablo, r, tarih, kayit, bugun)) {
            // The list is capped but the count below goes on, and ozet_metni reports the
            // difference as further rows.
            if (a.okunamayan_tarihler.size() < ADI_GECEN_TARIH_SINIRI)
                a.okunamayan_tarihler.push_back(
                    {tablo.satir_numarasi(r), kayit[kolon::OGRENCI_NO], kayit[kolon::ADI_SOYADI]});
            ++a.tarihi_okunamayan;
        }
        const std::string& no = kayit[kolon::OGRENCI_NO];
        // When a number occurs more than once, the name and class of the later row replace the
        // earlier ones.
        ogrenci_dict[no] = store::Ogrenci{kayit[kolon::ADI_SOYADI], kayit[kolon::SINIF]};
        // Asked for only once a row is known to be kept, so skipped rows use up no id.
        kayit[kolon::ID] = yeni_id();
        // The byte size is compared first because a text has at least as many bytes as characters,
        // and counting is needed only beyond the limit. Just the first such field is described.
        // The row is added all the same, so the caller has to look at yazilamayan_alan.
        for (store::Kolon c : ICE_AKTARILANLAR)
            if (a.yazilamayan_alan.empty() && kayit[c].size() > store::ALAN_SINIRI &&
                text::length(kayit[c]) > store::ALAN_SINIRI)
                a.yazilamayan_alan = std::to_string(tablo.satir_numarasi(r)) + ". satırda " +
                                     std::to_string(store::ALAN_SINIRI) +
                                     " karakterden uzun bir alan var";
        store::csv_satir_ekle(a.yeni_satirlar, kayit);
        ++a.eklendi;
    }
    if (ilerleme) ilerleme(n);
    return a;
}

std::string uzanti(std::string_view yol) {
    auto bolu = yol.rfind('/');
    std::string_view ad = bolu == std::string_view::npos ? yol : yol.substr(bolu + 1);
    // Leading dots belong to the name: ".csv" has no extension, while "rapor.CSV" gives ".csv". A
    // name made only of dots gives an empty text.
    std::size_t bas = ad.find_first_not_of('.');
    if (bas == std::string_view::npos) return {};
    auto nokta = ad.rfind('.');
    if (nokta == std::string_view::npos || nokta < bas) return {};
    return text::lower(ad.substr(nokta));
}

char csv_ayirici(std::string_view icerik) {
    // Only the first line decides. A comma anywhere in it wins, then a semicolon, then a tab; a
    // heading with none of them is read as a single column with the comma as separator.
    std::string_view baslik = icerik.substr(0, icerik.find_first_of("\r\n"));
    const bool virgul = baslik.find(',') != std::string_view::npos,
               noktali = baslik.find(';') != std::string_view::npos,
               sekme = baslik.find('\t') != std::string_view::npos;
    if (!virgul && noktali) return ';';
    if (!virgul && sekme) return '\t';
    return ',';
}

std::optional<std::string> utf16_metni(std::string_view icerik) {
    bool kucuk_sonlu;
    // Without one of the two byte order marks the text is not taken for UTF-16, and the caller
    // goes on with the bytes as they are.
    if (icerik.substr(0, 2) == "\xFF\xFE")
        kucuk_sonlu = true;
    else if (icerik.substr(0, 2) == "\xFE\xFF")
        kucuk_sonlu = false;
    else
        return std::nullopt;
    icerik.remove_prefix(2);
    // Each unit has two bytes, and birim reads pairs without a bounds check, so an odd length must
    // be refused first.
    if (icerik.size() % 2)
        throw store::CsvHatasi("dosya UTF-16 olarak okunamadı: yarım bir karakterle bitiyor");
    auto birim = [&](std::size_t i) -> char32_t {
        auto a = static_cast<unsigned char>(icerik[i]),
             b = static_cast<unsigned char>(icerik[i + 1]);
        return kucuk_sonlu ? (b << 8 | a) : (a << 8 | b);
    };
    std::string out;
    out.reserve(icerik.size());
    for (std::size_t i = 0; i < icerik.size(); i += 2) {
        char32_t c = birim(i);
        // A high surrogate is joined with the low one after it: D83D DE00 becomes 0x10000 + (0x3D
        // << 10) + 0x200 = 0x1F600. The length test makes sure that the second unit is there to be
        // read.
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < icerik.size()) {
            char32_t d = birim(i + 2);
            if (d >= 0xDC00 && d <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00);
                i += 2;
            }
        }
        // A joined pair lies above 0xFFFF, so what is caught here is a half without its partner.
        // The message counts 16-bit units from 1, after the byte order mark.
        if (c >= 0xD800 && c <= 0xDFFF)
            throw store::CsvHatasi("dosya UTF-16 olarak okunamadı: " + std::to_string(i / 2 + 1) +
                                   ". karakter geçersiz");
        text::append_utf8(out, c);
    }
    return out;
}

std::vector<std::uint32_t> csv_satir_baslari(std::string_view s, char a) {
    // The register's reader: a quote opens a field only at its start, and a
    // quote not doubled closes it; text after the closing quote belongs to
    // the field.
    std::vector<std::uint32_t> baslar;
    const std::size_t n = s.size();
    std::size_t i = 0, satir = 1;
    auto satir_sonu = [&] {
        // CR LF is one line end, and a CR or LF alone is one too. May be called only while i is
        // inside the text.
        if (s[i] == '\r' && i + 1 < n && s[i + 1] == '\n') ++i;
        ++i;
        ++satir;
    };
    auto alan_sonu = [&](std::size_t k) {
        return k >= n || s[k] == a || s[k] == '\n' || s[k] == '\r';
    };
    while (i < n) {
        baslar.push_back(static_cast<std::uint32_t>(std::min<std::size_t>(satir, UINT32_MAX)));
        if (s[i] == '\n' || s[i] == '\r') {
            // An empty line gets an entry of its own.
            satir_sonu();
            continue;
        }
        for (;;) {
            if (s[i] == '"') {
                // Remembered because satir moves on inside the quotes, while the message should
                // name the line where the quote was opened.
                const std::size_t acilan = satir;
                ++i;
                for (;;) {
                    i = s.find_first_of("\"\r\n", i);
                    if (i == std::string_view::npos)
                        throw store::CsvHatasi(std::to_string(acilan) +
                                               ". satırda açılan tırnak dosyanın sonuna kadar "
                                               "kapanmıyor; dosya bozuk ya da yarıda kesilmiş");
                    if (s[i] != '"') {
                        // A line end inside quotes belongs to the field: it raises the line count
                        // but starts no record.
                        satir_sonu();
                        continue;
                    }
                    // A doubled quote is a quote character within the field, so both are passed
                    // and the field stays open.
                    if (i + 1 < n && s[i + 1] == '"') {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                while (!alan_sonu(i)) ++i;
            } else {
                while (!alan_sonu(i)) ++i;
            }
            if (i < n && s[i] == a) {
                ++i;
                // A separator as the very last character ends the record. Without this test the
                // loop would go on to read s[i] beyond the end.
                if (i >= n) break;
                continue;
            }
            if (i < n) satir_sonu();
            break;
        }
    }
    return baslar;
}

Tablo csv_tablosu(std::string_view icerik, const std::atomic<bool>* iptal) {
    std::optional<std::string> cevrilmis = utf16_metni(icerik);
    // icerik now points into cevrilmis, which must stay alive until the text has been parsed.
    if (cevrilmis) icerik = *cevrilmis;
    if (icerik.substr(0, 3) == "\xEF\xBB\xBF") icerik.remove_prefix(3);
    // Spreadsheet programs under Turkish settings save CSV in Windows-1254.
    if (!cevrilmis && !text::valid_utf8(icerik))
        if ((cevrilmis = text::cp1254_to_utf8(icerik))) icerik = *cevrilmis;
    const char ayirici = csv_ayirici(icerik);
    std::vector<std::uint32_t> baslar = csv_satir_baslari(icerik, ayirici);
    store::CsvTablo satirlar = store::csv_tablo_coz(icerik, ayirici);
    // Frees the converted copy before the table is built, so that the two do not take up memory
    // together. After a conversion icerik points at nothing valid from here on.
    cevrilmis.reset();
    Tablo t;
    const std::size_t n = satirlar.satir_sayisi();
    if (n == 0) return t;
    for (std::size_t k = 0; k < satirlar.alan_sayisi(0); ++k)
        t.kolonlar.emplace_back(satirlar.alan(0, k));
    if (t.genislik() == 0) return t;
    // The same limit as in satir_ekle, tested up front so that a table too large fails before
    // memory is reserved for it. The heading row is not counted.
    if ((n - 1) * t.genislik() > HUCRE_SINIRI)
        throw store::CsvHatasi("tablo çok büyük (" + std::to_string(HUCRE_SINIRI) +
                               " hücreden fazla)");
    // Line numbers are used only if both passes found the same number of records. Otherwise one
    // difference would shift every later number, and record r is simply numbered r + 1.
    const bool numarali = baslar.size() == n;
    t.ayir((n - 1) * t.genislik(), satirlar.icerik().size());
    for (std::size_t r = 1; r < n; ++r) {
        if (iptal && r % 4096 == 0 && iptal->load()) throw Durduruldu{};
        t.satir_ekle(numarali ? baslar[r] : r + 1);
        // Fields beyond the headings are dropped. A row that is too short leaves its remaining
        // cells missing.
        const std::size_t alanlar = std::min(satirlar.alan_sayisi(r), t.genislik());
        for (std::size_t k = 0; k < alanlar; ++k) t.yazi_koy(k, satirlar.alan(r, k));
    }
    return t;
}

namespace {

// Texts from a workbook end up in the register: they must be UTF-8 and no
// longer than a field the register can read back.
std::string gecersiz_metin(const Tablo& t) {
    // Returns the text of the complaint, empty when there is none. Bytes are compared before
    // characters are counted, since most texts are shorter than the limit either way.
    auto denetle = [](std::string_view s) -> std::string {
        if (!text::valid_utf8(s)) return "çalışma kitabında UTF-8 olmayan bir metin var";
        if (s.size() > store::ALAN_SINIRI && text::length(s) > store::ALAN_SINIRI)
            return "bir hücre " + std::to_string(store::ALAN_SINIRI) + " karakterden uzun";
        return {};
    };
    for (const auto& k : t.kolonlar)
        if (auto e = denetle(k); !e.empty()) return e;
    for (std::size_t r = 0; r < t.satir_sayisi(); ++r)
        for (std::size_t k = 0; k < t.genislik(); ++k)
            if (auto e = denetle(t.hucre(r, k).metin); !e.empty()) return e;
    return {};
}

}  // namespace

OkumaSonucu tablo_oku(const std::string& yol, const ModulArayuzu& modul, const OkumaAyari& ayar) {
    OkumaSonucu s;
    // The path comes as UTF-8 text, as the readers take it.
    const std::filesystem::path p = platform::utf8_yol(yol);
    const std::string u = uzanti(yol);
    if (u == ".csv") {
        try {
            // Refused by its size before a byte is read: a read takes a few
            // times the file's size.
            std::error_code ec;
            // The size is tested only for a regular file whose size could be read. Everything else
            // is left to dosyayi_oku.
            if (std::filesystem::is_regular_file(p, ec)) {
                const std::uintmax_t bayt = std::filesystem::file_size(p, ec);
                if (!ec && bayt > DOSYA_BAYT_SINIRI)
                    throw store::CsvHatasi("dosya çok büyük (" + std::to_string(bayt >> 20) +
                                           " MB); en çok " +
                                           std::to_string(DOSYA_BAYT_SINIRI >> 20) +
                                           " MB'lık bir dosya aktarılabilir");
            }
            s.tablo = csv_tablosu(store::dosyayi_oku(p), ayar.iptal);
        } catch (const Durduruldu&) {
            // Durduruldu carries no message and is no std::exception, so it needs a handler of its
            // own. The result is built anew and marked both failed and cancelled.
            s = OkumaSonucu();
            s.basarisiz = s.iptal_edildi = true;
            s.hata = IPTAL_METNI;
        } catch (const std::runtime_error& e) {
            s = OkumaSonucu();
            s.basarisiz = true;
            s.hata = e.what();
        }
        return s;
    }
    try {
        // The readers open the path themselves: a FIFO or a device would
        // hold them forever or feed them without end.
        store::normal_dosya_olmali(p);
    } catch (const std::runtime_error& e) {
        s.basarisiz = true;
        s.hata = e.what();
        return s;
    }
    // Any other extension, or none, leaves it to the reader to judge by the content.
    OkumaTuru tur = u == ".xls"    ? OkumaTuru::xls
                    : u == ".xlsx" ? OkumaTuru::xlsx
                                   : OkumaTuru::icerikten;
    // The reader reports through s, its failure included, so basarisiz has to be looked at before
    // the table is used.
    modul.oku(yol.c_str(), tur, &ayar, &s);
    if (!s.basarisiz) {
        if (std::string e = gecersiz_metin(s.tablo); !e.empty()) {
            // Drops the whole table, so the caller never gets one whose texts the register could
            // not take.
            s = OkumaSonucu();
            s.basarisiz = true;
            s.hata = e;
        }
    }
    // A reader's message may quote bytes of the file (a part's name, a
    // broken tag): the box shows them as U+FFFD where they are no UTF-8.
    std::size_t i = 0;
    // Each bad byte is replaced by three bytes, and i then steps over them. For "a", a bad byte
    // and "b", i goes to 1, the text becomes five bytes long, and the search goes on at 4.
    while (auto bad = text::first_invalid_utf8(std::string_view(s.hata).substr(i))) {
        i += *bad;
        s.hata.replace(i, 1, "\xEF\xBF\xBD");
        i += 3;
    }
    return s;
}

std::string formul_notu(std::size_t degersiz_formul) {
    return std::to_string(degersiz_formul) + " formül hücresinin değeri dosyada yok";
}

std::string ozet_metni(const Aktarim& a, const KolonHaritasi& h, std::size_t degersiz_formul) {
    std::string m = std::to_string(a.eklendi) + " satır eklendi";
    if (a.hatali > 0) m += ", " + std::to_string(a.hatali) + " satır atlandı";
    // Finds the full name's place among the imported columns, which is also its index in hedefler.
    // It relies on ADI_SOYADI being one of them.
    const std::size_t ad = static_cast<std::size_t>(
        std::find(ICE_AKTARILANLAR.begin(), ICE_AKTARILANLAR.end(), kolon::ADI_SOYADI) -
        ICE_AKTARILANLAR.begin());
    if (h.hedefler[ad].tur == Kaynak::Tur::birlesik)
        m += "\n\"Adı Soyadı\", ad ve soyad kolonları birleştirilerek dolduruldu.";
    if (std::vector<std::string> bos = eksik_kolonlar(h); !bos.empty()) {
        m += "\nBoş bırakılan kolonlar: ";
        for (std::size_t i = 0; i < bos.size(); ++i) m += (i ? ", " : "") + bos[i];
    }
    if (degersiz_formul > 0) m += "\n" + formul_notu(degersiz_formul);
    if (a.tarihi_okunamayan > 0) {
        m += "\n" + std::to_string(a.tarihi_okunamayan) +
             " satırın tarihi okunamadı; bu satırlara bugünün tarihi yazıldı:";
        for (const OkunamayanTarih& t : a.okunamayan_tarihler) {
            m += "\n  satır " + std::to_string(t.satir) + ":";
            if (!t.ogrenci_no.empty()) m += " " + t.ogrenci_no;
            // A comma separates number and name only when there is a number: "satır 7: 123, Ece"
            // or "satır 7: Ece".
            if (!t.adi_soyadi.empty()) m += (t.ogrenci_no.empty() ? " " : ", ") + t.adi_soyadi;
        }
        // The smaller of the two values is subtracted so that the unsigned result cannot wrap.
        // With 12 unreadable dates and 5 named rows, 7 are left to mention.
        const auto kalan = static_cast<std::size_t>(a.tarihi_okunamayan) -
                           std::min<std::size_t>(a.okunamayan_tarihler.size(),
                                                 static_cast<std::size_t>(a.tarihi_okunamayan));
        if (kalan > 0) m += "\n  ve " + std::to_string(kalan) + " satır daha";
    }
    return m;
}

}  // namespace io
