// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/reports/sayim.h"

#include <algorithm>
#include <unordered_map>

#include "text/text.h"

namespace reports {

namespace kolon = store::kolon;

// Counts in one pass: `yer` maps each type to its index in `sayilar`, so a repeated type is found
// by lookup while the vector alone keeps the order of first occurrence.
OlaySayilari olay_sayilari(const std::vector<store::Kayit>& kayitlar) {
    OlaySayilari sayilar;
    std::unordered_map<std::string, std::size_t> yer;
    for (const auto& kayit : kayitlar) {
        if (kayit.size() <= kolon::OLAY_TIPI) continue;
        std::string tip = text::trim(kayit[kolon::OLAY_TIPI]);
        // The substitution comes before the lookup, so a record whose type is literally "(boş)" is
        // counted in the same row as the empty ones.
        if (tip.empty()) tip = BOS_TIP;
        // The size before any append is the index a new type will get; a known type keeps its old
        // one. For types A, B, A: A gets 0, B gets 1, and the third record finds 0 and raises A to
        // 2. The map holds its own copy of `tip`, so moving it into the vector afterwards is fine.
        auto [it, yeni] = yer.try_emplace(tip, sayilar.size());
        if (yeni)
            sayilar.emplace_back(std::move(tip), 1);
        else
            ++sayilar[it->second].second;
    }
    return sayilar;
}

OlaySayilari rapor_satirlari(OlaySayilari sayilar) {
    // The sort must be stable: with std::sort, types with equal counts could lose their
    // first-occurrence order.
    std::stable_sort(sayilar.begin(), sayilar.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return sayilar;
}

std::string tip_etiketi(std::string_view tip) { return "\u2022 " + std::string(tip) + ":"; }

std::string sayi_etiketi(std::size_t sayi) { return std::to_string(sayi) + " adet"; }

std::array<std::size_t, 3> uyari_sayilari(const std::vector<store::Kayit>& kayitlar) {
    std::array<std::size_t, 3> sayilar{0, 0, 0};
    for (const auto& kayit : kayitlar) {
        // Relies on the three warning columns being adjacent, starting at UYARI1. The length is
        // checked per field, so a short record still counts for the warnings it has.
        for (std::size_t i = 0; i < sayilar.size(); ++i)
            if (kolon::UYARI1 + i < kayit.size() && kayit[kolon::UYARI1 + i] == "1") ++sayilar[i];
    }
    return sayilar;
}

SeciliOgrenci secili_ogrenci(const std::vector<std::string>& degerler) {
    // Indexes the row's values with the register's column numbers, so the list must hold its
    // values in that order.
    auto deger = [&](std::size_t i) { return i < degerler.size() ? degerler[i] : std::string(); };
    return {deger(kolon::OGRENCI_NO), deger(kolon::ADI_SOYADI), deger(kolon::SINIF)};
}

std::string gecmis_basligi(const SeciliOgrenci& ogrenci) {
    return ogrenci.adi_soyadi + " - " + ogrenci.sinif;
}

std::string gecmis_pencere_basligi(GecmisCagiran cagiran, std::string_view ogr_no) {
    std::string baslik = cagiran == GecmisCagiran::rapor_penceresi
                             ? "KUVRA RUDODEDI - Öğrenci Geçmişi: "
                             : "Öğrenci Geçmişi: ";
    return baslik + std::string(ogr_no);
}

std::vector<store::Kayit> ogrenci_kayitlari(const std::vector<store::Kayit>& kayitlar,
                                            std::string_view ogr_no) {
    std::vector<store::Kayit> secilen;
    for (const auto& kayit : kayitlar)
        if (kayit.size() > kolon::OGRENCI_NO && kayit[kolon::OGRENCI_NO] == ogr_no)
            secilen.push_back(kayit);
    return secilen;
}

}  // namespace reports
