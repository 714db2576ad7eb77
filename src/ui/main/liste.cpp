// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/liste.h"

#include "text/text.h"

namespace ui {

std::size_t arama_index(std::string_view alan) {
    for (std::size_t i = 0; i < ARAMA_SECENEKLERI.size(); ++i)
        if (alan == ARAMA_SECENEKLERI[i]) return ARAMA_KOLONLARI[i];
    return ARAMA_KOLONLARI[0];
}

ListeFiltresi::ListeFiltresi(std::string_view filtre_anahtar, std::string_view arama_alani,
                             std::optional<store::Tarih> baslangic,
                             std::optional<store::Tarih> bitis)
    : anahtar_(katla(text::trim(filtre_anahtar))),
      index_(arama_index(arama_alani)),
      bas_(baslangic),
      bit_(bitis) {}

std::string ListeFiltresi::katla(std::string_view metin) { return text::search_fold(metin); }

bool ListeFiltresi::gecer(const store::Kayit& kayit) const {
    std::string kucuk;
    std::string_view hucre, tarih;
    if (!anahtar_.empty() && index_ < kayit.size()) hucre = kucuk = katla(kayit[index_]);
    return gecer_hucre(
        index_ < kayit.size() ? &hucre : nullptr,
        kayit.size() > store::kolon::TARIH ? &(tarih = kayit[store::kolon::TARIH]) : nullptr);
}

bool ListeFiltresi::gecer(const store::CsvTablo& t, std::size_t satir,
                          const std::string* kucuk_hucre) const {
    // Without a date range the row itself need not be looked at: a row
    // lacking the field has the empty text in kucuk_hucre.
    if (!bas_ && !bit_) {
        if (anahtar_.empty()) return true;
        if (kucuk_hucre) return text::contains(*kucuk_hucre, anahtar_);
    }
    const std::size_t n = t.alan_sayisi(satir);
    std::string kucuk;
    std::string_view hucre, tarih;
    if (!anahtar_.empty() && index_ < n) {
        if (kucuk_hucre)
            hucre = *kucuk_hucre;
        else
            hucre = kucuk = katla(t.alan(satir, index_));
    }
    return gecer_hucre(
        index_ < n ? &hucre : nullptr,
        n > store::kolon::TARIH ? &(tarih = t.alan(satir, store::kolon::TARIH)) : nullptr);
}

bool ListeFiltresi::gecer_hucre(const std::string_view* kucuk_hucre,
                                const std::string_view* tarih) const {
    if (!anahtar_.empty()) {
        if (!kucuk_hucre || !text::contains(*kucuk_hucre, anahtar_)) return false;
    }
    if ((bas_ || bit_) && tarih) {
        auto t = store::tarih_parse(*tarih);
        if (!t) return true;
        if (bas_ && *t < *bas_) return false;
        if (bit_ && *t > *bit_) return false;
    }
    return true;
}

}  // namespace ui
