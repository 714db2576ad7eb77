// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/ice_aktarma.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>

#include "store/depo.h"
#include "store/dosya.h"
#include "store/tarih.h"
#include "text/text.h"

namespace io {
namespace {

namespace kolon = store::kolon;
using store::ICE_AKTARILANLAR;

bool ayrac(std::string_view s, std::size_t& i, char c) {
    if (i >= s.size() || s[i] != c) return false;
    ++i;
    return true;
}

// A time of day as spreadsheet programs write it after a date: 10:00,
// 9:05:30, 10:00:00.000.
bool saat_mi(std::string_view s) {
    std::size_t i = 0;
    int v = 0;
    auto iki_hane = [&](int sinir) {
        if (!store::rakamlar(s, i, 2, v)) return false;
        i += 2;
        return v <= sinir;
    };
    if (store::rakamlar(s, i, 1, v) && !store::rakamlar(s, i + 1, 1, v)) {
        ++i;  // a one-digit hour
    } else if (!iki_hane(23)) {
        return false;
    }
    if (!ayrac(s, i, ':') || !iki_hane(59)) return false;
    if (i < s.size() && ayrac(s, i, ':') && !iki_hane(59)) return false;
    if (i < s.size() && ayrac(s, i, '.')) {
        if (i >= s.size()) return false;
        while (store::rakamlar(s, i, 1, v)) ++i;
    }
    return i == s.size();
}

// Does the cell text lower-case to `hedef`? Only texts whose first letter
// lower-cases to hedef's first letter need the full mapping.
bool kucuk_harfle_esit(const std::string& s, std::string_view hedef,
                       std::initializer_list<std::string_view> ilk_harfler) {
    bool aday = false;
    for (std::string_view h : ilk_harfler)
        if (s.compare(0, h.size(), h) == 0) aday = true;
    return aday && text::lower(s) == hedef;
}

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

std::string normalize(std::string_view s) {
    return ascii_ad(text::nfkd(text::lower(text::trim(s))));
}

std::string normalize_noktasiz_i(std::string_view s) {
    // The search form lower-cases and reads ı as i; the dot it drops from İ
    // would go with everything else above ASCII anyway.
    return ascii_ad(text::nfkd(text::search_fold(text::trim(s))));
}

std::string temizle_hucre(const Hucre& deger) {
    if (deger.tur == Hucre::Tur::yok) return {};
    return text::trim(deger.metin);
}

std::optional<std::string> tarih_oku(const Hucre& deger) {
    if (deger.tur == Hucre::Tur::tarih)
        return store::tarih_metni(store::Tarih{deger.yil, deger.ay, deger.gun});
    if (deger.tur != Hucre::Tur::metin) return std::nullopt;
    std::string s = text::trim(deger.metin);
    std::optional<store::Tarih> g = store::yazilan_tarih_parse(s);
    // A date with its time of day, after blanks or a "T": the date counts.
    if (auto ayrac = s.find_last_of(" T"); !g && ayrac != std::string::npos && ayrac > 0 &&
                                           saat_mi(std::string_view(s).substr(ayrac + 1))) {
        std::string_view tarih = std::string_view(s).substr(0, ayrac);
        if (s[ayrac] == ' ') tarih = tarih.substr(0, tarih.find_last_not_of(' ') + 1);
        g = store::yazilan_tarih_parse(tarih);
    }
    if (!g) return std::nullopt;
    return store::tarih_metni(*g);
}

std::string tarih_normalize(const Hucre& deger, const std::function<std::string()>& bugun) {
    std::optional<std::string> t = tarih_oku(deger);
    return t ? *t : bugun();
}

KolonHaritasi kolon_haritasi_coz(const std::vector<std::string>& kolonlar) {
    // Each target tries the ordinary names first, with the name fallback;
    // only a target still without a source tries again with ı read as i, so
    // that SINIF, ADI SOYADI and AÇIKLAMA find their columns.
    std::vector<std::string> adlar, gevsek_adlar;
    adlar.reserve(kolonlar.size());
    gevsek_adlar.reserve(kolonlar.size());
    for (const auto& k : kolonlar) {
        adlar.push_back(normalize(k));
        gevsek_adlar.push_back(normalize_noktasiz_i(k));
    }
    auto coz = [&](std::size_t t, const std::vector<std::string>& ad_listesi,
                   std::string_view hedef, std::initializer_list<std::string_view> soyadlar) {
        Kaynak k;
        for (std::size_t i = 0; i < ad_listesi.size(); ++i)
            if (ad_listesi[i] == hedef) {
                k.tur = Kaynak::Tur::kolon;
                k.kolon = i;
                return k;
            }
        if (ICE_AKTARILANLAR[t] == kolon::ADI_SOYADI) {
            std::optional<std::size_t> ad, soyad;
            for (std::size_t i = 0; i < ad_listesi.size(); ++i) {
                const std::string& a = ad_listesi[i];
                if (a == "ad" || a == "adi")
                    ad = i;
                else if (std::find(soyadlar.begin(), soyadlar.end(), a) != soyadlar.end())
                    soyad = i;
            }
            if (ad && soyad) {
                k.tur = Kaynak::Tur::birlesik;
                k.ad_col = *ad;
                k.soyad_col = *soyad;
            }
        }
        return k;
    };

    KolonHaritasi h;
    for (std::size_t t = 0; t < GEREKLI_KOLONLAR.size(); ++t) {
        Kaynak& k = h.hedefler[t];
        k = coz(t, adlar, store::KOLONLAR[ICE_AKTARILANLAR[t]].ad, {"soyad"});
        if (k.tur == Kaynak::Tur::yok)
            k = coz(t, gevsek_adlar, normalize_noktasiz_i(GEREKLI_KOLONLAR[t]),
                    {"soyad", "soyadi"});
        if (k.tur == Kaynak::Tur::birlesik)
            h.eksik_kolonlar.emplace_back(BIRLESIK_AD_NOTU);
        else if (k.tur == Kaynak::Tur::yok)
            h.eksik_kolonlar.emplace_back(GEREKLI_KOLONLAR[t]);
    }
    return h;
}

Aktarim satirlari_aktar(const Tablo& tablo, const KolonHaritasi& harita,
                        store::OgrenciDict& ogrenci_dict, const std::function<std::string()>& bugun,
                        const std::function<std::string()>& yeni_id,
                        const std::function<void(std::size_t)>& ilerleme) {
    Aktarim a;
    const std::size_t n = tablo.satir_sayisi();
    a.yeni_satirlar.reserve(tablo.metin_baytlari() + n * 52);
    store::Kayit kayit(kolon::SAYI);
    for (std::size_t r = 0; r < n; ++r) {
        if (ilerleme && r % 1024 == 0) ilerleme(r);
        // Every imported field but the date, which is read only for rows kept.
        const Kaynak* tarih = nullptr;
        for (std::size_t t = 0; t < ICE_AKTARILANLAR.size(); ++t) {
            const Kaynak& k = harita.hedefler[t];
            std::string& alan = kayit[ICE_AKTARILANLAR[t]];
            if (ICE_AKTARILANLAR[t] == kolon::TARIH) {
                tarih = &k;
            } else if (k.tur == Kaynak::Tur::birlesik) {
                std::string ad_soyad(tablo.hucre(r, k.ad_col).metin);
                ad_soyad += ' ';
                ad_soyad += tablo.hucre(r, k.soyad_col).metin;
                alan = text::trim(ad_soyad);
            } else {
                alan = k.tur == Kaynak::Tur::kolon ? temizle_hucre(tablo.hucre(r, k.kolon))
                                                   : std::string();
            }
        }
        const std::string& no = kayit[kolon::OGRENCI_NO];
        const std::string& ad = kayit[kolon::ADI_SOYADI];
        if ((no.empty() && ad.empty()) ||
            (kucuk_harfle_esit(no, "öğrenci no", {"\xC3\xB6", "\xC3\x96"}) &&
             kucuk_harfle_esit(ad, "adı soyadı", {"a", "A"}))) {
            ++a.hatali;
            continue;
        }
        const Hucre tarih_hucresi =
            tarih && tarih->tur == Kaynak::Tur::kolon ? tablo.hucre(r, tarih->kolon) : Hucre();
        std::optional<std::string> okunan = tarih_oku(tarih_hucresi);
        // A date that was given but could not be read gets today's date;
        // the summary counts such rows so that the user can check them.
        if (!okunan && tarih_hucresi.tur == Hucre::Tur::metin &&
            !text::trim(tarih_hucresi.metin).empty())
            ++a.tarihi_okunamayan;
        kayit[kolon::TARIH] = okunan ? *okunan : bugun();
        ogrenci_dict[no] = store::Ogrenci{ad, kayit[kolon::SINIF]};
        kayit[kolon::ID] = yeni_id();
        for (store::Kolon c : ICE_AKTARILANLAR)
            if (a.yazilamayan_alan.empty() && kayit[c].size() > store::ALAN_SINIRI &&
                text::length(kayit[c]) > store::ALAN_SINIRI)
                a.yazilamayan_alan = std::to_string(r + 1) + ". satırda " +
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
    std::size_t bas = ad.find_first_not_of('.');
    if (bas == std::string_view::npos) return {};
    auto nokta = ad.rfind('.');
    if (nokta == std::string_view::npos || nokta < bas) return {};
    return text::lower(ad.substr(nokta));
}

char csv_ayirici(std::string_view icerik) {
    std::string_view baslik = icerik.substr(0, icerik.find_first_of("\r\n"));
    return baslik.find(',') == std::string_view::npos && baslik.find(';') != std::string_view::npos
               ? ';'
               : ',';
}

Tablo csv_tablosu(std::string_view icerik) {
    if (icerik.substr(0, 3) == "\xEF\xBB\xBF") icerik.remove_prefix(3);
    // Spreadsheet programs under Turkish settings save CSV in Windows-1254.
    std::optional<std::string> cevrilmis;
    if (!text::valid_utf8(icerik))
        if ((cevrilmis = text::cp1254_to_utf8(icerik))) icerik = *cevrilmis;
    std::vector<store::Kayit> satirlar = store::csv_coz(icerik, csv_ayirici(icerik));
    Tablo t;
    if (satirlar.empty()) return t;
    t.kolonlar = std::move(satirlar[0]);
    if (t.genislik() == 0) return t;
    if ((satirlar.size() - 1) * t.genislik() > HUCRE_SINIRI)
        throw store::CsvHatasi("tablo çok büyük (" + std::to_string(HUCRE_SINIRI) +
                               " hücreden fazla)");
    t.ayir((satirlar.size() - 1) * t.genislik(), icerik.size());
    for (std::size_t r = 1; r < satirlar.size(); ++r) {
        t.satir_ekle();
        store::Kayit& s = satirlar[r];
        for (std::size_t k = 0; k < s.size() && k < t.genislik(); ++k) t.yazi_koy(k, s[k]);
        store::Kayit().swap(s);
    }
    return t;
}

namespace {

// Texts from a workbook end up in the register: they must be UTF-8 and no
// longer than a field the register can read back.
std::string gecersiz_metin(const Tablo& t) {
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

OkumaSonucu tablo_oku(const std::string& yol, const ModulArayuzu& modul) {
    OkumaSonucu s;
    const std::string u = uzanti(yol);
    if (u == ".csv") {
        try {
            s.tablo = csv_tablosu(store::dosyayi_oku(yol));
        } catch (const std::runtime_error& e) {
            s.basarisiz = true;
            s.hata = e.what();
        }
        return s;
    }
    try {
        // The readers open the path themselves: a FIFO or a device would
        // hold them forever or feed them without end.
        store::normal_dosya_olmali(yol);
    } catch (const std::runtime_error& e) {
        s.basarisiz = true;
        s.hata = e.what();
        return s;
    }
    OkumaTuru tur = u == ".xls"    ? OkumaTuru::xls
                    : u == ".xlsx" ? OkumaTuru::xlsx
                                   : OkumaTuru::icerikten;
    modul.oku(yol.c_str(), tur, &s);
    if (!s.basarisiz) {
        if (std::string e = gecersiz_metin(s.tablo); !e.empty()) {
            s = OkumaSonucu();
            s.basarisiz = true;
            s.hata = e;
        }
    }
    // A reader's message may quote bytes of the file (a part's name, a
    // broken tag): the box shows them as U+FFFD where they are no UTF-8.
    std::size_t i = 0;
    while (auto bad = text::first_invalid_utf8(std::string_view(s.hata).substr(i))) {
        i += *bad;
        s.hata.replace(i, 1, "\xEF\xBF\xBD");
        i += 3;
    }
    return s;
}

std::string eksik_kolonlar_mesaji(const std::vector<std::string>& eksik_kolonlar) {
    std::string m = "Bazı kolonlar eksikti ve boş olarak eklendi:\n";
    for (std::size_t i = 0; i < eksik_kolonlar.size(); ++i)
        m += (i ? ", " : "") + eksik_kolonlar[i];
    return m;
}

std::string ozet_metni(int eklendi, int hatali, int tarihi_okunamayan) {
    std::string m = std::to_string(eklendi) + " satır eklendi";
    if (hatali > 0) m += ", " + std::to_string(hatali) + " satır atlandı";
    if (tarihi_okunamayan > 0)
        m += "\n" + std::to_string(tarihi_okunamayan) +
             " satırın tarihi okunamadı; bu satırlara bugünün tarihi yazıldı.";
    return m;
}

}  // namespace io
