// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/reports/gecmis.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include "store/tarih.h"
#include "ui/main/durum.h"

namespace reports {

std::vector<std::size_t> gecmis_satirlari(const std::vector<store::Kayit>& kayitlar,
                                          std::string_view ogr_no) {
    struct Satir {
        std::size_t konum;
        std::optional<store::Tarih> tarih;
    };
    std::vector<Satir> satirlar;
    for (std::size_t i = 0; i < kayitlar.size(); ++i) {
        const store::Kayit& k = kayitlar[i];
        // The length test must come first: a short record has no student number field to compare.
        if (k.size() <= store::kolon::OGRENCI_NO || k[store::kolon::OGRENCI_NO] != ogr_no) continue;
        satirlar.push_back({i, k.size() > store::kolon::TARIH
                                   ? store::tarih_parse(k[store::kolon::TARIH])
                                   : std::nullopt});
    }
    // A dated record goes before an undated one, and two undated ones compare as equal in both
    // directions, which keeps the ordering strict as the sort requires. Stability then leaves
    // equal rows in the order they were collected.
    std::stable_sort(satirlar.begin(), satirlar.end(), [](const Satir& a, const Satir& b) {
        if (!a.tarih || !b.tarih) return a.tarih.has_value() && !b.tarih;
        return *a.tarih < *b.tarih;
    });
    std::vector<std::size_t> out;
    for (const Satir& s : satirlar) out.push_back(s.konum);
    return out;
}

std::string kayit_sayisi_metni(std::size_t n) { return ui::binlik(n) + " kayıt"; }

std::vector<int> sutun_genislikleri(const std::vector<int>& ihtiyac, int en, std::size_t esnek,
                                    int en_az) {
    std::vector<int> g = ihtiyac;
    const int toplam = std::accumulate(g.begin(), g.end(), 0);
    if (toplam <= en || esnek >= g.size()) return g;
    const int digerleri = toplam - g[esnek];
    // With needs {100, 300, 50}, esnek 1 and en_az 120, a width of 400 leaves 250 for the flexible
    // column and ends here. A width of 200 would leave only 50, so that column takes 120 and the
    // others must share the remaining 80.
    g[esnek] = std::max(std::min(en_az, ihtiyac[esnek]), en - digerleri);
    if (digerleri + g[esnek] <= en) return g;
    // The largest width alike that the others may keep within what is left.
    const int kalan = std::max(0, en - g[esnek]);
    auto sigar = [&](int sinir) {
        int s = 0;
        for (std::size_t i = 0; i < g.size(); ++i)
            if (i != esnek) s += std::min(ihtiyac[i], sinir);
        return s <= kalan;
    };
    // Binary search for the largest limit that fits; 0 fits for needs that are not negative. The
    // midpoint is rounded up, since alt = orta would otherwise repeat forever once ust is alt + 1.
    // For needs 100 and 50 in 80 pixels it ends at 40.
    int alt = 0, ust = *std::max_element(ihtiyac.begin(), ihtiyac.end());
    while (alt < ust) {
        const int orta = alt + (ust - alt + 1) / 2;
        if (sigar(orta))
            alt = orta;
        else
            ust = orta - 1;
    }
    for (std::size_t i = 0; i < g.size(); ++i)
        if (i != esnek) g[i] = std::min(ihtiyac[i], alt);
    return g;
}

}  // namespace reports
