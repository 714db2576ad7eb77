// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/liste.h"

#include "text/text.h"

namespace ui {

// Decides whether a record passes the list's filter: the key must occur in one of the searched
// columns, and the date must lie in the range. The constructor folds the key once and resolves the
// field name to columns. Both gecer overloads then give anahtar_gecer a callback for the i-th
// searched cell, folded alike, and ask tarih_gecer only once the key has matched.
std::span<const store::Kolon> arama_kolonlari(std::string_view alan) {
    if (alan == TUMU) return TUMU_KOLONLARI;
    for (std::size_t i = 0; i < ARAMA_KOLONLARI.size(); ++i)
        if (alan == ARAMA_SECENEKLERI[i]) return std::span(ARAMA_KOLONLARI).subspan(i, 1);
    return std::span(ARAMA_KOLONLARI).first(1);
}

// Returns the constant's own view, not the argument, so a filter may outlive the text it was
// given.
std::string_view arama_alani_adi(std::string_view alan) {
    for (std::string_view s : ARAMA_SECENEKLERI)
        if (alan == s) return s;
    return VARSAYILAN_ALAN;
}

// anahtar_ is made from yazilan_, so yazilan_ must stay declared before it.
ListeFiltresi::ListeFiltresi(std::string_view filtre_anahtar, std::string_view arama_alani,
                             std::optional<store::Tarih> baslangic,
                             std::optional<store::Tarih> bitis)
    : yazilan_(text::trim(filtre_anahtar)),
      anahtar_(katla(yazilan_)),
      alan_adi_(arama_alani_adi(arama_alani)),
      kolonlar_(arama_kolonlari(arama_alani)),
      bas_(baslangic),
      bit_(bitis) {}

std::string ListeFiltresi::katla(std::string_view metin) { return text::loose_search_fold(metin); }

template <class Hucre>
bool ListeFiltresi::anahtar_gecer(Hucre hucre) const {
    if (anahtar_.empty()) return true;
    for (std::size_t i = 0; i < kolonlar_.size(); ++i)
        if (std::optional<std::string_view> h = hucre(i); h && text::contains(*h, anahtar_))
            return true;
    return false;
}

// Both bounds are inclusive: a range of one day keeps that day's records. A record with no date
// field, or one that does not parse, passes any range.
bool ListeFiltresi::tarih_gecer(const std::string_view* tarih) const {
    if ((bas_ || bit_) && tarih) {
        auto t = store::tarih_parse(*tarih);
        if (!t) return true;
        if (bas_ && *t < *bas_) return false;
        if (bit_ && *t > *bit_) return false;
    }
    return true;
}

bool ListeFiltresi::gecer(const store::Kayit& kayit) const {
    // Declared outside the callback because the returned view points into it; each cell overwrites
    // the last, which has been searched by then.
    std::string kucuk;
    const bool gecti = anahtar_gecer([&](std::size_t i) -> std::optional<std::string_view> {
        if (kolonlar_[i] >= kayit.size()) return std::nullopt;
        return kucuk = katla(kayit[kolonlar_[i]]);
    });
    std::string_view tarih;
    return gecti &&
           tarih_gecer(kayit.size() > store::kolon::TARIH ? &(tarih = kayit[store::kolon::TARIH])
                                                          : nullptr);
}

bool ListeFiltresi::gecer(const store::CsvTablo& t, std::size_t satir,
                          KatlanmisAlanlar kucuk_hucreler) const {
    // With the fields folded and no date range the row itself need not be
    // looked at: a row lacking a field has the empty text there, which holds
    // no key that is not empty.
    const bool katli = !kucuk_hucreler.empty();
    if (!bas_ && !bit_) {
        if (anahtar_.empty()) return true;
        if (katli)
            return anahtar_gecer([&](std::size_t i) -> std::optional<std::string_view> {
                return *kucuk_hucreler[i];
            });
    }
    const std::size_t n = t.alan_sayisi(satir);
    std::string kucuk;
    const bool gecti = anahtar_gecer([&](std::size_t i) -> std::optional<std::string_view> {
        if (katli) return *kucuk_hucreler[i];
        if (kolonlar_[i] >= n) return std::nullopt;
        return kucuk = katla(t.alan(satir, kolonlar_[i]));
    });
    // Without a range the key alone decides, and the date is not parsed.
    if (!gecti || (!bas_ && !bit_)) return gecti;
    std::string_view tarih;
    return tarih_gecer(n > store::kolon::TARIH ? &(tarih = t.alan(satir, store::kolon::TARIH))
                                               : nullptr);
}

}  // namespace ui
